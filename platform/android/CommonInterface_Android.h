#pragma once
// CommonInterface_Android: CommonInterface over the app's Java activity; each operation is one
// call into NativeControllerJni. No data members.
//
//   UrlOpen(const char* url)                                NativeControllerJni::openURL(url)

#include "CommonInterface.h"

class CommonInterface_Android : public CommonInterface {
public:
    void UrlOpen(const char* url) override;
};
