// Every node the ranking, list, rank-change and registration screens lay out is
// built from the game's real assets, at its place: a missing picture would leave
// a hole without a word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommonGlobal.h"
#include "DB_MyRanking.h"
#include "DB_Player.h"
#include "DB_Ranking.h"
#include "DataRankingManager.h"
#include "InformationScene.h"
#include "RankingScene.h"
#include "RankingScreensFixture.h"
#include "RegisterScene.h"
#include "Top100Layer.h"
#include "WorldRankLayer.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// One expected child of a layer: its tag and where it sits in the layer's own space, not the
// window's.
struct Place {
    int tag;
    float x, y;  // y for the 568-high window (the layout offset is 0)
};

// Looks only at the layer's direct children, and only at the tags listed, so an extra node goes
// unnoticed. The trace names the tag in a failure. A missing tag ends this helper at once, leaving
// later places unchecked, while the calling test carries on.
void ExpectPlaces(const Node* layer, const std::vector<Place>& places) {
    for (const Place& p : places) {
        SCOPED_TRACE(p.tag);
        const Node* n = layer->getChildByTag(p.tag);
        ASSERT_NE(n, nullptr);
        EXPECT_FLOAT_EQ(n->getPositionX(), p.x);
        EXPECT_FLOAT_EQ(n->getPositionY(), p.y);
        // A sprite must also have a width, which is how a picture that did not load shows up;
        // other node types are checked for place alone.
        if (auto* s = dynamic_cast<const Sprite*>(n)) {
            EXPECT_GT(s->getContentSize().width, 0.0f);
        }
    }
}

class ScreenLayoutTest : public RankingScreensFixture {};

TEST_F(ScreenLayoutTest, TheRankingScreenAndItsLists) {
    // Kinds 0 to 3 all get data before the scene is built, so the screen finds rows whichever kind
    // it opens on.
    for (int k = 0; k < 4; ++k) {
        const auto kind = static_cast<DataRankingManager::Kind>(k);
        DB_Player::getInstance()->SetPlayerRanking(100000, 12, kind);
        // The cast gives both list elements one type, which a braced list in a range-for needs.
        for (DB_Ranking* cache :
             {DB_Ranking::getInstance(), static_cast<DB_Ranking*>(DB_MyRanking::getInstance())}) {
            // Ranks run from 99998 to 100004, so the list crosses from five digits to six. Row 2
            // gets 100000, the player's own rank set above, and is the index passed to SetMyIndex.
            for (int i = 0; i < 7; ++i) cache->SetRanking(i, 99998 + i, 12 - i, "ななし", kind);
            cache->SetLoadRanking(true, kind);
            cache->SetMyIndex(2, kind);
        }
    }
    Run(RankingScene::scene());
    RankingScene* s = Running<RankingScene>();
    ASSERT_NE(s, nullptr);
    ExpectPlaces(s,
                 {{0, 160, 392.5f},  {1, 160, 118},     {2, 129, 485.5f}, {3, 160, 239},  {4, 136, 478.5f},
                  {5, 131, 298},     {8, 183.5f, 298},  {10, 203, 289},   {13, 111, 289}, {15, 146, 172.5f},
                  {20, 184.5f, 121}, {21, 244.5f, 121}, {22, 160, 177},   {23, 160, 410}, {26, 160, 410},
                  {28, 71, 60.5f},   {29, 250, 60.5f},  {30, 160, 60.5f}, {33, 0, 0},     {34, 160, 257},
                  {35, 160, 257}});
    EXPECT_FLOAT_EQ(s->getChildByTag(RankingScene::TAG_RANK)->getScale(), 0.60001194f) << "a six-digit rank";
    EXPECT_FLOAT_EQ(s->getChildByTag(RankingScene::TAG_SCORE)->getScale(), 1.033f);

    // The press has to wait for state 2, the same state the window tests wait for before they open
    // a list.
    ASSERT_TRUE(Until([&] { return s->getState() == 2; }));
    Press(s->getChildByTag(RankingScene::TAG_AROUND));
    // The layer is tested for null first, since it may not exist for some frames after the press.
    // Places are compared only once the list takes touches.
    ASSERT_TRUE(
        Until([&] { return s->getWorldRankLayer() && s->getWorldRankLayer()->isListTouchEnabled(); }));
    WorldRankLayer* list = s->getWorldRankLayer();
    ExpectPlaces(list,
                 {{0, 0, 0}, {1, 160, 287.5f}, {2, 160, 36.5f}, {3, 160, 474}, {4, 160, 408.5f}, {5, 0, 72}});
    ASSERT_NE(list->getScrollView(), nullptr) << "no list shown";
    auto* rows = dynamic_cast<Top100Layer*>(list->getScrollView()->getContainer());
    ASSERT_NE(rows, nullptr);
    // Seven rows sit at the top of the 293-high view.
    EXPECT_FLOAT_EQ(rows->getPositionY(), 293.0f - 33.0f * 7);
    // Row 2 is the player's own, so the single node tagged 101 is expected at its height, along
    // with that row's nodes at 102, 203 and 304 plus the row index.
    const float y2 = Top100Layer::RowY(7, 2);
    ExpectPlaces(rows, {{0, 160, 33 * 7 - 17},
                        {1, 160, 33 * 7 - 17 - 66},
                        {2, 160, 33 * 7 - 17 - 132},
                        {3, 160, 33 * 7 - 17 - 198},
                        {101, 160, y2},
                        {102 + 2, 56, y2},
                        {203 + 2, 295, y2},
                        {304 + 2, 46, y2}});
    // Tags are 304 plus the row: 304 is row 0 with five digits, 306 is row 2 with six, which is
    // drawn smaller.
    EXPECT_FLOAT_EQ(rows->getChildByTag(304)->getScale(), 0.3334f) << "rank 99998";
    EXPECT_FLOAT_EQ(rows->getChildByTag(306)->getScale(), 0.28334f) << "rank 100000";
}

TEST_F(ScreenLayoutTest, TheRankChangePage) {
    // One store holds rank 9 and the other rank 3 for the same kind; both are set before the scene
    // is made, and exactly one page is expected.
    DataRankingManager::getInstance()->getData(DataRankingManager::KIND_LV99).m_rank = 9;
    DB_Player::getInstance()->SetPlayerRanking(3, 60, DataRankingManager::KIND_LV99);
    CommonGlobal::getInstance()->m_info_return_title = 1;
    Run(InformationScene::scene());
    InformationScene* s = Running<InformationScene>();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->getPageCount(), 1);
    // Half of the 568-high window; the page's own nodes are placed relative to it.
    const float hc = 284.0f;
    ExpectPlaces(s, {{0, 160, 392.5f},
                     {1, 160, 118},
                     {8, 160, hc},
                     {13, 160, hc + 55},
                     {18, 160, hc - 40},
                     {23, 160, hc + 3},
                     {28, 160, hc - 84},
                     {33, 50, hc + 8},
                     {34, 269, hc + 8},
                     {35, 160, hc - 173}});
    // Tags 2 to 6 move, so only their presence is checked here, before any further frames run. It
    // also guards the lookup of tag 2 below.
    for (int i = 0; i < 5; ++i) ASSERT_NE(s->getChildByTag(2 + i), nullptr) << i;
    EXPECT_FLOAT_EQ(s->getChildByTag(23)->getScale(), 0.683f);
    // The squirrels rise to 80 units above their place, bob, and are gone after their dance.
    runner().runFrames(12);
    // The place is hc + 68, so 80 units higher is hc + 148, or 432; the tolerance leaves room for
    // the bob.
    EXPECT_NEAR(s->getChildByTag(2)->getPositionY(), hc + 148.0f, 3.01f);
    runner().runFrames(60 * 5);
    // Null means the nodes were removed from the scene, not merely hidden.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s->getChildByTag(2 + i), nullptr) << i;
}

TEST_F(ScreenLayoutTest, TheRegistrationScreen) {
    Run(RegisterScene::scene());
    RegisterScene* s = Running<RegisterScene>();
    ASSERT_NE(s, nullptr);
    const float hc = 284.0f;
    ExpectPlaces(s, {{0, 0, 0},
                     {1, 160, hc},
                     {3, 160, hc - 96},
                     {4, 160, hc - 52},
                     {5, 160, hc + 36},
                     {6, 0, 0},
                     {7, 160, hc},
                     {8, 160, hc}});
    EditBox* box = s->getEditBox();
    EXPECT_EQ(box->getContentSize(), Size(268, 63));
    EXPECT_EQ(box->getMaxLength(), 8);
    EXPECT_EQ(box->getPlaceHolder(), "タッチで入力");
    EXPECT_EQ(box->getReturnType(), EditBox::ReturnType::Done);
    // ExpectPlaces ignores visibility, so tag 7 passes there while hidden and needs this check of
    // its own.
    EXPECT_FALSE(s->getChildByTag(7)->isVisible());
    EXPECT_FLOAT_EQ(s->getChildByTag(7)->getScaleY(), 1.3f);
}

}  // namespace
