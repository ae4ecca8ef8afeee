#pragma once
// ExitAdInterface_Android: ExitAdInterface over the app's Java activity; each operation is one
// call into NativeControllerJni. No data members.
//
//   Display()                                               NativeControllerJni::exitAdDisplay()

#include "ExitAdInterface.h"

class ExitAdInterface_Android : public ExitAdInterface {
public:
    void Display() override;
};
