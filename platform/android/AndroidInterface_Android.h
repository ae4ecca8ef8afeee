#pragma once
// AndroidInterface_Android: AndroidInterface over the app's Java activity; each operation is one
// call into NativeControllerJni. No data members.
//
//   GetDensity()                                            NativeControllerJni::getDensity()

#include "AndroidInterface.h"

class AndroidInterface_Android : public AndroidInterface {
public:
    float GetDensity() override;
};
