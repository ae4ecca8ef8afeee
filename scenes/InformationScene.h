#pragma once
// InformationScene: announces changes of the player's world rank, one page per
// ranking with news: the mode picture, the better and the worse rank with animated
// arrows between them, five dancing squirrels, and twinkling stars for an
// improvement. The next button acknowledges a page (its rank becomes the last
// announced one); after the last page the scene goes to the title (when it came
// from the logo scene: information-return flag 1) or to the ranking screen.
// The back key shows the exit ad.
//
//   InformationScene::scene()                  the screen factory: a new scene holding the layer (no tag)
//   IsExistInformation(all)                    some ranking (0, 1, 2, 3 in turn) has news
//   isExistInformation(all, kind)              the ranking has news; records a rank that is not announced
//   updateInformation()                        show the current page and start its squirrels
//   replaceScene()                             leave, once
//   updateGame(dt)                             the frame step, every 0.016 s
//   getPageCount() / getCurrentPage() / getPhase() / getPage(i)   for the pilots and tests
//
// all: every change is news (from the logo scene); otherwise only an improvement,
// and a worse rank is recorded silently. An equal rank is never news.
//
// Tags (tag doubles as z-order; p is a page 0-3): 0, 1 backgrounds; 2-6 squirrels;
// 8+p panel; 13+p mode picture; 18+p arrows; 23+p upper rank; 28+p lower rank;
// 33, 34 stars; 35 next button.

#include <cstdint>

#include "DataRankingManager.h"
#include "engine/base/RefCounted.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class InformationScene : public engine::Layer {
public:
    enum {
        TAG_BG_TOP = 0,
        TAG_BG_BOTTOM = 1,
        TAG_SQUIRREL = 2,  // to 6
        TAG_PANEL = 8,
        TAG_MODE = 13,
        TAG_ARROWS = 18,
        TAG_UPPER = 23,
        TAG_LOWER = 28,
        TAG_STAR_LEFT = 33,
        TAG_STAR_RIGHT = 34,
        TAG_NEXT = 35,
    };
    static constexpr int kMaxPages = 4;
    static constexpr int kBobAction = 100;  // tag of a squirrel's bob

    struct _tPage {
        bool improved = false;
        int64_t rank = 0;   // the current world rank
        int64_t score = 0;  // the result value at that rank
        DataRankingManager::Kind kind = DataRankingManager::KIND_NORMAL;
    };

    static engine::IntrusivePtr<engine::Scene> scene();
    static bool IsExistInformation(bool all);
    static bool isExistInformation(bool all, DataRankingManager::Kind kind);

    bool init() override;
    void onEntryFinished() override;
    void updateInformation();
    void replaceScene();
    void updateGame(float dt);

    int getPageCount() const { return m_page_count; }
    int getCurrentPage() const { return m_current_page; }
    int getPhase() const { return m_phase; }
    const _tPage& getPage(int i) const { return m_pages[i < 0 || i >= kMaxPages ? 0 : i]; }

protected:
    ~InformationScene() override;

private:
    void buildPage(int p, const _tPage& page, int64_t last);
    void onTouchesBegan(const std::vector<engine::Touch*>& touches);

    bool m_leaving = false;
    int m_phase = 0;  // 0 the page's sound is due, 1 waiting for the next button, 2 leaving
    int m_page_count = 0;
    int m_current_page = 0;
    _tPage m_pages[kMaxPages];
};
