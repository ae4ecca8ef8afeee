#pragma once
// GDPRInterface_Android: GDPRInterface over the app's Java activity; each operation is one
// call into NativeControllerJni. No data members.
//
//   initPersonalizedAdsSetting()                            does nothing
//   showConsentForm()                                       NativeControllerJni::showConsentForm()
//   isEEArea()                                              NativeControllerJni::gdprIsEEArea()

#include "GDPRInterface.h"

class GDPRInterface_Android : public GDPRInterface {
public:
    void initPersonalizedAdsSetting() override;
    void showConsentForm() override;
    bool isEEArea() override;
};
