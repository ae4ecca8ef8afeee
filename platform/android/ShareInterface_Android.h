#pragma once
// ShareInterface_Android: ShareInterface over the app's Java activity; each operation is one
// call into NativeControllerJni. No data members.
//
//   Share(const char* a, const char* b, const char* c)      NativeControllerJni::share(a, b, c)

#include "ShareInterface.h"

class ShareInterface_Android : public ShareInterface {
public:
    void Share(const char* a, const char* b, const char* c) override;
};
