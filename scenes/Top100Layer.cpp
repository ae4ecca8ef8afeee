/*
 * Builds one ranking list as a flat set of sprites and labels. A request pair picks the cache
 * (first) and the kind of ranking (second); init reads the row count and the player's own row from
 * that cache, sizes the layer to fit, and places the children row by row from the top. The work is
 * done once in init, so a changed cache needs a new layer.
 */
#include "Top100Layer.h"

#include <cstdio>
#include <string>

#include "DB_MyRanking.h"
#include "DB_Ranking.h"
#include "RankingScene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/BitmapText.h"
#include "engine/text/SystemText.h"

using namespace engine;

namespace {
const char* const kScoreFont = "Image/font/score.fnt";
const char* const kVerifiedMark = "Image/ranking/verified.png";
}

IntrusivePtr<Top100Layer> Top100Layer::create(const std::pair<int, int>& request) {
    return engine::create<Top100Layer>(request);
}

bool Top100Layer::init() {
    return init({0, 0});
}

// Shrinks the label as the rank gains digits, so long numbers fit the same spot: 42 gets 0.4334,
// 12345 gets 0.3334, and eight digits or more get 0.21667.
float Top100Layer::RankScale(int64_t rank) {
    if (rank <= 99) return 0.4334f;
    if (rank <= 999) return 0.4f;
    if (rank <= 9999) return 0.38334f;
    if (rank <= 99999) return 0.3334f;
    if (rank <= 999999) return 0.28334f;
    if (rank <= 9999999) return 0.23f;
    return 0.21667f;
}

bool Top100Layer::init(const std::pair<int, int>& request) {
    if (!Layer::init()) return false;
    m_request = request;
    const auto kind = static_cast<DataRankingManager::Kind>(request.second);
    const DB_Ranking* cache = request.first == RankingScene::LIST_AROUND
                                  ? static_cast<const DB_Ranking*>(DB_MyRanking::getInstance())
                                  : DB_Ranking::getInstance();
    // -1 matches no row in the loop below, so a player missing from the list gets no mark.
    int own = -1;
    if (!cache->GetMyIndex(own, kind)) own = -1;
    m_own_row = own;
    const long count = cache->GetRankingNr(kind);
    // Limited while still a long, before the cast to int; a negative count becomes an empty list.
    m_rows = count < 0 ? 0 : static_cast<int>(count > DB_Ranking::kEntries ? DB_Ranking::kEntries : count);
    const int n = m_rows;
    setContentSize(Size(314.0f, 33.0f * static_cast<float>(n)));

    // Rounding up gives an odd list a stripe on its last row: with n = 5 there are 3 stripes, at y
    // 148, 82 and 16, the centres of rows 0, 2 and 4.
    for (int s = 0; s < (n + 1) / 2; ++s) {
        if (IntrusivePtr<Sprite> stripe = Sprite::fromFrameName("bg_world_white.png")) {
            stripe->setPosition(160.0f,
                                33.0f * static_cast<float>(n) - 17.0f - 66.0f * static_cast<float>(s));
            addChild(stripe, s, s);
        }
    }
    for (int i = 0; i < n; ++i) {
        const float y = RowY(n, i);
        if (i == own) {
            if (IntrusivePtr<Sprite> mark = Sprite::fromFrameName("bg_world_me.png")) {
                mark->setPosition(160.0f, y);
                addChild(mark, TAG_OWN_ROW, TAG_OWN_ROW);
            }
        }
        DB_Ranking::_tDB_Ranking entry;
        // A row without a valid entry stays blank but keeps its place, its stripe and, if it is
        // the player's, the mark.
        if (!cache->GetRanking(i, entry, kind) || !entry.valid) continue;
        if (IntrusivePtr<Sprite> row = Sprite::fromFrameName("bg_worldrank.png")) {
            row->setPosition(56.0f, y);
            addChild(row, TAG_ROW + i, TAG_ROW + i);
        }
        char text[32];
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(entry.rank));
        if (IntrusivePtr<BitmapText> rank = BitmapText::create(text, kScoreFont)) {
            rank->setColor(Color(255, 255, 255));
            rank->setScale(RankScale(entry.rank));
            rank->setPosition(46.0f, y);
            addChild(rank, TAG_RANK + i, TAG_RANK + i);
        }
        if (IntrusivePtr<SystemText> name = SystemText::create(entry.name, "Arial-BoldMT", 15.0f)) {
            name->setColor(Color(0, 0, 0));
            name->setAnchorPoint(Vec2(0.0f, 0.5f));
            name->setPosition(102.0f, y);
            addChild(name, TAG_RANK + i, TAG_RANK + i);
        }
        if (IntrusivePtr<BitmapText> score = BitmapText::create(
                RankingScene::ScoreText(static_cast<long>(entry.score), request.second), kScoreFont)) {
            score->setColor(Color(0, 0, 0));
            score->setScale(0.5334f);
            // Anchored at the right edge, so scores line up on their last digit, while names are
            // anchored at the left.
            score->setAnchorPoint(Vec2(1.0f, 0.5f));
            score->setPosition(295.0f, y);
            addChild(score, TAG_SCORE + i, TAG_SCORE + i);
        }
        if (entry.verified) {
            if (IntrusivePtr<Sprite> mark = Sprite::create(kVerifiedMark)) {
                mark->setPosition(kVerifiedX, y);
                addChild(mark, TAG_VERIFIED + i, TAG_VERIFIED + i);
            }
        }
    }
    return true;
}
