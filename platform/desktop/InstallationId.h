#pragma once
// InstallationId: the identifier of this installation on the desktop, a random
// version-4 UUID in its 36-character text form, created once and kept in a file
// of the writable directory so that later runs answer the same.
//
//   InstallationId::Get(dir)        the identifier kept in dir (ending in '/'); created and stored when absent or unreadable; "" when dir is empty
//   InstallationId::Create()        a new random identifier (std::random_device)
//   InstallationId::IsValid(text)   text is a UUID in the lower-case 8-4-4-4-12 form
//   InstallationId::FileName()      name of the file inside the writable directory
//
// When the file cannot be written the new identifier is still returned; the next
// run then makes another. Main thread only.

#include <string>

class InstallationId {
public:
    InstallationId() = delete;

    static std::string Get(const std::string& dir);
    static std::string Create();
    static bool IsValid(const std::string& text);
    static const char* FileName();
};
