#include "CommonInterface_Desktop.h"

#include "engine/Log.h"

CommonInterface_Desktop::CommonInterface_Desktop(std::string program) : m_opener(std::move(program)) {}

void CommonInterface_Desktop::UrlOpen(const char* url) {
    if (!UrlOpener::IsOpenable(url)) {
        engine::log("UrlOpen : refused %s", url != nullptr ? url : "(null)");
        return;
    }
    m_opener.Open(url);
}
