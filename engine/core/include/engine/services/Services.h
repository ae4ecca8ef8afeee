#pragma once
// The backend's services, installed once at start-up before the first scene runs
// and reached by the core and the game through services(). A test may install its
// own for the length of the test. Pointers are owned by the backend; a backend that
// ends clears the ones it installed, so any of them may be null (an object that
// outlives the backend, such as a singleton, checks before using one).
//
//   services()              the installed services (one set for the process; main thread only)
//   installServices(mine)   install a backend's own services, every one of them at once (a null one too)
//   removeServices(mine)    clear each installed service that is still mine's; one installed by someone
//                           else since (a test) stays
//   ServicesOf(owned)       the services a backend's record of owners holds: a record with the members
//                           files, http, audio, textures, messageBox, textInput, webViews, clipboard and
//                           browser, each an owning pointer of its service (a backend keeps its own types)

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
void installServices(const Services& mine);
void removeServices(const Services& mine);

template <class Owned>
Services ServicesOf(const Owned& owned) {
    Services s;
    s.files = owned.files.get();
    s.http = owned.http.get();
    s.audio = owned.audio.get();
    s.textures = owned.textures.get();
    s.messageBox = owned.messageBox.get();
    s.textInput = owned.textInput.get();
    s.webViews = owned.webViews.get();
    s.clipboard = owned.clipboard.get();
    s.browser = owned.browser.get();
    return s;
}

}  // namespace engine
