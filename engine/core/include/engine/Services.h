#pragma once
// The backend's services, installed once at start-up before the first scene runs
// and reached by the core and the game through services(). A test may install its
// own for the length of the test. Pointers are owned by the backend.

#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/TextInput.h"
#include "engine/TextureLoader.h"
#include "engine/WebViewService.h"

namespace engine {

class MessageBox {
public:
    virtual ~MessageBox() = default;
    // A simple modal alert with one button; UTF-8 texts.
    virtual void show(const std::string& title, const std::string& text) = 0;
};

struct Services {
    FileUtils* files = nullptr;
    HttpClient* http = nullptr;
    AudioEngine* audio = nullptr;
    TextureLoader* textures = nullptr;
    MessageBox* messageBox = nullptr;
    TextInput* textInput = nullptr;      // null: edit boxes cannot be typed into
    WebViewService* webViews = nullptr;  // null: no web views can be made
};

Services& services();

}  // namespace engine
