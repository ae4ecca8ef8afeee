#pragma once
// BannerAdInterface_Desktop: the desktop shows no banner. The calls are accepted
// and the requested visibility is remembered, nothing is drawn.
//
//   Load()            accepted
//   SetVisible(v)     remembered (1 show, 0 hide)
//   IsVisible()       the last visibility asked for (false at start)

#include "BannerAdInterface.h"

class BannerAdInterface_Desktop : public BannerAdInterface {
public:
    void Load() override {}
    void SetVisible(int visible) override { m_visible = visible != 0; }
    bool IsVisible() const { return m_visible; }

private:
    bool m_visible = false;
};
