#pragma once
// GDPRInterface_Desktop: the desktop build serves no personalised ads, so it is
// never in an area that needs consent and has no consent form.
//
//   initPersonalizedAdsSetting()   nothing to prepare
//   showConsentForm()              nothing to show
//   isEEArea()                     false

#include "GDPRInterface.h"

class GDPRInterface_Desktop : public GDPRInterface {
public:
    void initPersonalizedAdsSetting() override {}
    void showConsentForm() override {}
    bool isEEArea() override { return false; }
};
