#pragma once
// The backend's services, installed once at start-up before the first scene runs
// and reached by the core and the game through services(). A test may install its
// own for the length of the test. Pointers are owned by the backend; a backend that
// ends clears the ones it installed, so any of them may be null (an object that
// outlives the backend, such as a singleton, checks before using one).
//
//   services()   the installed services (one set for the process; main thread only)

#include "engine/AudioEngine.h"
#include "engine/Browser.h"
#include "engine/Clipboard.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/MessageBox.h"
#include "engine/TextInput.h"
#include "engine/TextureLoader.h"
#include "engine/WebViewService.h"

namespace engine {

struct Services {
    FileUtils* files = nullptr;
    HttpClient* http = nullptr;
    AudioEngine* audio = nullptr;
    TextureLoader* textures = nullptr;
    MessageBox* messageBox = nullptr;
    TextInput* textInput = nullptr;      // null: edit boxes cannot be typed into
    WebViewService* webViews = nullptr;  // null: no web views can be made
    Clipboard* clipboard = nullptr;      // null: nothing can be copied
    Browser* browser = nullptr;          // null: no web page can be opened
};

Services& services();

}  // namespace engine
