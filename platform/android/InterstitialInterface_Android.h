#pragma once
// InterstitialInterface_Android: InterstitialInterface over the app's Java activity; each operation is one
// call into NativeControllerJni. No data members.
//
//   Load()                                                  NativeControllerJni::interstitialLoad()
//   IsLoading()                                             NativeControllerJni::interstitialIsLoading()
//   IsLoaded()                                              NativeControllerJni::interstitialIsLoaded()
//   Display()                                               NativeControllerJni::interstitialDisplay()
//   IsClose()                                               NativeControllerJni::interstitialIsClose()

#include "InterstitialInterface.h"

class InterstitialInterface_Android : public InterstitialInterface {
public:
    void Load() override;
    bool IsLoading() override;
    bool IsLoaded() override;
    void Display() override;
    bool IsClose() override;
};
