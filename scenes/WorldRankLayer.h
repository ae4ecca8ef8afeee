#pragma once
// WorldRankLayer: one list of the ranking screen, the top 100 or the entries
// around the player, of one kind, as the ranking cache holds it: a scrolling
// Top100Layer, or the no-record picture when the list is empty. The around-me list
// starts scrolled to the player's row. Its back button calls the ranking screen's
// endRankingLayer; touches count only while its touch flag is set and it is shown.
//
//   WorldRankLayer::create(request)   request: list type (0 top 100, 1 around me), kind
//   init(request)
//   setListTouchEnabled(b) / isListTouchEnabled()
//   getScrollView()                   the list's view, null when the list is empty
//   getRequest()
//
// Tags: 0 shade, 1 backdrop, 2 back button, 3 list title, 4 kind title, 5 scroll
// view, 6 no-record picture.

#include <utility>

#include "engine/base/RefCounted.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/widgets/ScrollView.h"

class WorldRankLayer : public engine::Layer {
public:
    enum {
        TAG_SHADE = 0,
        TAG_BACKDROP = 1,
        TAG_BACK = 2,
        TAG_LIST_TITLE = 3,
        TAG_KIND_TITLE = 4,
        TAG_SCROLL = 5,
        TAG_NO_RECORD = 6
    };
    static constexpr float kViewWidth = 314.0f;
    static constexpr float kViewHeight = 293.0f;
    static constexpr float kRowHeight = 33.0f;

    static engine::IntrusivePtr<WorldRankLayer> create(const std::pair<int, int>& request);
    bool init() override;
    bool init(const std::pair<int, int>& request);

    void setListTouchEnabled(bool on) { m_touch_enabled = on; }
    bool isListTouchEnabled() const { return m_touch_enabled; }
    engine::ScrollView* getScrollView() const { return getChildByTag<engine::ScrollView>(TAG_SCROLL); }
    const std::pair<int, int>& getRequest() const { return m_request; }

private:
    void onTouchesBegan(const std::vector<engine::Touch*>& touches);

    bool m_touch_enabled = false;
    std::pair<int, int> m_request{0, 0};
};
