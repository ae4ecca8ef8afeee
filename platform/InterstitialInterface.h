#pragma once
// InterstitialInterface: the platform service for interstitial ads. Abstract; an implementation
// is handed to InterstitialDispatcher, which owns it. No data members.
//
//   Load()                                                  start loading one interstitial
//   IsLoading()                                             true while a load runs
//   IsLoaded()                                              true once one can be shown
//   Display()                                               show the loaded interstitial
//   IsClose()                                               polled each frame after Display; true once closed

class InterstitialInterface {
public:
    virtual ~InterstitialInterface() = default;
    virtual void Load() = 0;
    virtual bool IsLoading() = 0;
    virtual bool IsLoaded() = 0;
    virtual void Display() = 0;
    virtual bool IsClose() = 0;
};
