// DB_Login's source of the installation identifier: the platform side.
#include "DB_Login.h"
#include "NativeControllerJni.h"

std::string DB_Login::InstallationUUID() {
    return NativeControllerJni::kestrinUUID();
}
