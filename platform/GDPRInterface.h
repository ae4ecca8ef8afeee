#pragma once
// GDPRInterface: the platform service for the advertising consent form. Abstract; an implementation
// is handed to GDPRDispatcher, which owns it. No data members.
//
//   initPersonalizedAdsSetting()                            prepare the personalised-ads setting
//   showConsentForm()                                       show the consent form
//   isEEArea()                                              true where consent is required

class GDPRInterface {
public:
    virtual ~GDPRInterface() = default;
    virtual void initPersonalizedAdsSetting() = 0;
    virtual void showConsentForm() = 0;
    virtual bool isEEArea() = 0;
};
