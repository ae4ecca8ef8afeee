#pragma once
// BannerAdInterface: the platform service for the banner ad. Abstract; an implementation
// is handed to BannerAdDispatcher, which owns it. No data members.
//
//   Load()                                                  load or reload the banner
//   SetVisible(int visible)                                 1 shows, 0 hides the banner

class BannerAdInterface {
public:
    virtual ~BannerAdInterface() = default;
    virtual void Load() = 0;
    virtual void SetVisible(int visible) = 0;
};
