#pragma once
// The backend's services, installed once at start-up before the first scene runs
// and reached by the core and the game through services(). A test may install its
// own for the length of the test. Pointers are owned by the backend; a backend that
// ends clears the ones it installed, so any of them may be null (an object that
// outlives the backend, such as a singleton, checks before using one).
//
//   services()   the installed services (one set for the process; main thread only)

#include "engine/platform/TextureLoader.h"
#include "engine/services/AudioService.h"
#include "engine/services/Browser.h"
#include "engine/services/Clipboard.h"
#include "engine/services/FileService.h"
#include "engine/services/HttpClient.h"
#include "engine/services/MessageBox.h"
#include "engine/services/TextInput.h"
#include "engine/services/WebViewService.h"

namespace engine {

struct Services {
    FileService* files = nullptr;
    HttpClient* http = nullptr;
    AudioService* audio = nullptr;
    TextureLoader* textures = nullptr;
    MessageBox* messageBox = nullptr;
    TextInput* textInput = nullptr;      // null: edit boxes cannot be typed into
    WebViewService* webViews = nullptr;  // null: no web views can be made
    Clipboard* clipboard = nullptr;      // null: nothing can be copied
    Browser* browser = nullptr;          // null: no web page can be opened
};

Services& services();

}  // namespace engine
