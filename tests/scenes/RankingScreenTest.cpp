// The ranking screen against our ranking service on loopback, seeded with 150
// players: the four kinds and their arrows, the top-100 and around-me lists as
// the service answers them, and the error state of a service that is down, never
// answers or answers garbage.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "BaseWebAPI.h"
#include "DataPlayerManager.h"
#include "DataRankingManager.h"
#include "DB_MyRanking.h"
#include "DB_Ranking.h"
#include "engine/text/BitmapText.h"
#include "engine/text/SystemText.h"
#include "ExitAdDispatcher.h"
#include "ExitAdInterface_Desktop.h"
#include "RankingScene.h"
#include "RankingScreensFixture.h"
#include "TitleScene.h"
#include "Top100Layer.h"
#include "WorldRankLayer.h"

using namespace engine;

namespace {

constexpr int kSeeded = 150;

// One row of a list as the screen shows it.
struct Row {
    std::string rank, name, score;
};

std::vector<Row> RowsOf(const Top100Layer* rows) {
    std::vector<Row> out;
    for (int i = 0; i < rows->getRowCount(); ++i) {
        Row r;
        for (const auto& child : rows->getChildren()) {
            if (child->getTag() == Top100Layer::TAG_RANK + i) {
                if (auto* t = dynamic_cast<BitmapText*>(child.get())) r.rank = t->getString();
                if (auto* t = dynamic_cast<SystemText*>(child.get())) r.name = t->getString();
            }
            if (child->getTag() == Top100Layer::TAG_SCORE + i)
                if (auto* t = dynamic_cast<BitmapText*>(child.get())) r.score = t->getString();
        }
        out.push_back(r);
    }
    return out;
}

class RankingScreenTest : public RankingScreensFixture {
protected:
    RankingScene* Screen() { return Running<RankingScene>(); }
    std::string Status() {
        auto* label = Screen() ? Screen()->getChildByTag<SystemText>(RankingScene::TAG_STATUS) : nullptr;
        return label ? label->getString() : "";
    }
    // Opens the list behind button tag; true once it has slid in.
    bool OpenList(int tag) {
        RankingScene* screen = Screen();
        if (!screen || !Until([&] { return screen->getState() == 2; })) return false;
        Press(screen->getChildByTag(tag));
        return Until([&] {
            WorldRankLayer* list = screen->getWorldRankLayer();
            return list && list->isListTouchEnabled();
        });
    }
    bool CloseList() {
        RankingScene* screen = Screen();
        Press(screen->getWorldRankLayer()->getChildByTag(WorldRankLayer::TAG_BACK));
        return Until([&] { return screen->getState() == 2 && !screen->getWorldRankLayer(); });
    }
    Top100Layer* Rows() {
        WorldRankLayer* list = Screen() ? Screen()->getWorldRankLayer() : nullptr;
        ScrollView* view = list ? list->getScrollView() : nullptr;
        return view ? dynamic_cast<Top100Layer*>(view->getContainer()) : nullptr;
    }
};

TEST_F(RankingScreenTest, TheTopListShowsAHundredRowsInRankOrder) {
    StartService(kSeeded);
    NewPlayer("自分", 25);  // 75 seeds did better; after the three seeds of 25, who got there first
    Run(RankingScene::scene());
    ASSERT_TRUE(OpenList(RankingScene::TAG_TOP100));
    EXPECT_EQ(Screen()->getListRequest(), (RankingScene::ListRequest{RankingScene::LIST_TOP100, 0}));
    EXPECT_EQ(Status(), "通信成功しました");
    Top100Layer* rows = Rows();
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->getRowCount(), 100);
    std::vector<Row> shown = RowsOf(rows);
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        if (i > 0) {
            EXPECT_GE(std::stol(shown[i].rank), std::stol(shown[i - 1].rank));
        }
        if (i < 78) {
            // Equal results share a rank: three seeds to a result.
            char name[16];
            std::snprintf(name, sizeof name, "P%03d", i + 1);
            EXPECT_EQ(shown[i].name, name);
            EXPECT_EQ(shown[i].score, std::to_string(SeedScore(i + 1)));
            EXPECT_EQ(shown[i].rank, std::to_string(1 + 3 * (i / 3)));
        }
    }
    EXPECT_EQ(shown[78].name, "自分");
    EXPECT_EQ(shown[78].rank, "76");
    EXPECT_EQ(shown[78].score, "25");
    EXPECT_EQ(rows->getOwnRow(), 78);
    EXPECT_NE(rows->getChildByTag(Top100Layer::TAG_OWN_ROW), nullptr);
    // A hundred rows scroll: the view starts at the top; the row 1 sits at the top.
    ScrollView* view = Screen()->getWorldRankLayer()->getScrollView();
    EXPECT_FLOAT_EQ(view->getContentOffset(), view->getMinOffset());
    EXPECT_FLOAT_EQ(Top100Layer::RowY(100, 0), 33.0f * 100 - 17.0f);
    ASSERT_TRUE(CloseList());
    // Downloaded moments ago: opened again, nothing is asked (the task has nothing to
    // do) and the label keeps the text the task wrote, none.
    env().ClearLog();
    ASSERT_TRUE(OpenList(RankingScene::TAG_TOP100));
    EXPECT_FALSE(env().Logged("kvs_top100"));
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(Rows()->getRowCount(), 100);
    ASSERT_TRUE(CloseList());
    // Back to the title.
    Press(Screen()->getChildByTag(RankingScene::TAG_BACK));
    EXPECT_TRUE(Until([&] { return Running<TitleScene>() != nullptr; }));
}

// The back key slides the list out as its back button does, and leaves the screen alone.
TEST_F(RankingScreenTest, TheBackKeyClosesTheListAsItsBackButtonDoes) {
    StartService(kSeeded);
    NewPlayer("自分", 25);
    Run(RankingScene::scene());
    ASSERT_TRUE(OpenList(RankingScene::TAG_AROUND));
    RankingScene* screen = Screen();
    engine::SceneRunner::shared().queueKey(engine::KeyCode::Back, true);
    engine::SceneRunner::shared().queueKey(engine::KeyCode::Back, false);
    EXPECT_TRUE(Until([&] { return screen->getState() == 2 && !screen->getWorldRankLayer(); }));
    EXPECT_EQ(Screen(), screen) << "the list went, the ranking screen stays";
    ASSERT_TRUE(OpenList(RankingScene::TAG_TOP100)) << "and the list opens again";
    ASSERT_TRUE(CloseList());
}

TEST_F(RankingScreenTest, TheAroundMeListMarksThePlayersOwnRow) {
    StartService(kSeeded);
    NewPlayer("自分", 25);
    Run(RankingScene::scene());
    ASSERT_TRUE(OpenList(RankingScene::TAG_AROUND));
    Top100Layer* rows = Rows();
    ASSERT_NE(rows, nullptr);
    const int own = rows->getOwnRow();
    ASSERT_GE(own, 0);
    std::vector<Row> shown = RowsOf(rows);
    EXPECT_EQ(shown[own].name, "自分");
    EXPECT_EQ(shown[own].rank, "76");
    // Neighbours on either side, in rank order.
    EXPECT_GT(own, 0);
    EXPECT_LT(own, rows->getRowCount() - 1);
    for (int i = 1; i < rows->getRowCount(); ++i)
        EXPECT_GE(std::stol(shown[i].rank), std::stol(shown[i - 1].rank));
    const Node* mark = rows->getChildByTag(Top100Layer::TAG_OWN_ROW);
    ASSERT_NE(mark, nullptr);
    EXPECT_FLOAT_EQ(mark->getPositionY(), Top100Layer::RowY(rows->getRowCount(), own));
    // The view starts scrolled towards the own row when it is fifth or lower.
    ScrollView* view = Screen()->getWorldRankLayer()->getScrollView();
    if (own + 1 >= 5) {
        const float p = static_cast<float>((own + 1) * 100 / rows->getRowCount()) / 100.0f;
        EXPECT_FLOAT_EQ(view->getContentOffset(),
                        view->getMinOffset() + (view->getMaxOffset() - view->getMinOffset()) * p);
    }
    // The wheel and a drag scroll it; the back button still closes it.
    const float before = view->getContentOffset();
    runner().scroll(Vec2(160, 200), 2.0f);
    runner().runFrames(30);
    EXPECT_NE(view->getContentOffset(), before);
    ASSERT_TRUE(CloseList());
}

TEST_F(RankingScreenTest, TheArrowsPageThroughTheFourKindsAndWrap) {
    StartService(0);
    NewPlayer("自分", 10);  // a rank in the normal ranking only
    Run(RankingScene::scene());
    RankingScene* screen = Screen();
    ASSERT_TRUE(Until([&] { return screen->getState() == 2; }));
    struct Step {
        int button;
        int kind;
        bool record;  // own rank and score shown, else the no-record picture
    };
    const std::vector<Step> steps = {
        {RankingScene::TAG_PREVIOUS, 3, false}, {RankingScene::TAG_PREVIOUS, 2, false},
        {RankingScene::TAG_NEXT, 3, false},     {RankingScene::TAG_NEXT, 0, true},
        {RankingScene::TAG_NEXT, 1, false},
    };
    auto shown = [&](int tag) {
        const Node* n = screen->getChildByTag(tag);
        return n && n->isVisible();
    };
    EXPECT_TRUE(shown(RankingScene::TAG_RANK + 0));
    EXPECT_EQ(screen->getChildByTag<BitmapText>(RankingScene::TAG_RANK)->getString(), "1");
    for (const Step& s : steps) {
        SCOPED_TRACE(s.kind);
        Press(screen->getChildByTag(s.button));
        EXPECT_EQ(screen->getCurrentKind(), s.kind);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(shown(RankingScene::TAG_TITLE + k), k == s.kind);
        EXPECT_EQ(shown(RankingScene::TAG_RANK + s.kind), s.record);
        EXPECT_EQ(shown(RankingScene::TAG_NO_RECORD), !s.record);
    }
    // Without a record the list buttons do nothing.
    Press(screen->getChildByTag(RankingScene::TAG_TOP100));
    runner().runFrames(5);
    EXPECT_EQ(screen->getState(), 2);
    EXPECT_EQ(screen->getWorldRankLayer(), nullptr);
}

// A loopback service that accepts every connection and either answers every
// request with the given bytes or, with an empty answer, never answers at all.
class BadService {
public:
    explicit BadService(std::string answer) : m_answer(std::move(answer)) {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_listen, 16);
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~BadService() {
        m_stop = true;
        ::shutdown(m_listen, SHUT_RDWR);
        ::close(m_listen);
        m_thread.join();
        for (int fd : m_open) ::close(fd);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

private:
    void serve() {
        while (!m_stop) {
            int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0) return;
            char buf[4096];
            std::string got;
            while (got.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                if (n <= 0) break;
                got.append(buf, static_cast<size_t>(n));
            }
            if (m_answer.empty()) {
                m_open.push_back(fd);  // silent: the client waits
                continue;
            }
            ::send(fd, m_answer.data(), m_answer.size(), MSG_NOSIGNAL);
            ::close(fd);
        }
    }
    std::string m_answer;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::vector<int> m_open;
};

// Where no list is open the back key only asks whether to quit; with either list
// open it closes the list, never asking.
TEST_F(RankingScreenTest, TheBackKeyAsksToQuitOnlyWhereNoListIsOpen) {
    StartService(5);
    NewPlayer("自分", 30);
    Run(RankingScene::scene());
    RankingScene* screen = Screen();
    ASSERT_TRUE(Until([&] { return screen->getState() == 2; }));
    BackKeyOnlyAsksToQuit([&] { return screen->getState() * 10 + screen->getCurrentKind(); });
    ExitAdDispatcher::getInstance()->SetInterface(new ExitAdInterface_Desktop([] { ADD_FAILURE() << "quit"; }));
    for (int button : {RankingScene::TAG_TOP100, RankingScene::TAG_AROUND}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(OpenList(button));
        WorldRankLayer* list = screen->getWorldRankLayer();
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->getScrollView(), nullptr);
        engine::SceneRunner::shared().queueKey(engine::KeyCode::Back, true);
        engine::SceneRunner::shared().queueKey(engine::KeyCode::Back, false);
        EXPECT_TRUE(Until([&] { return screen->getState() == 2 && !screen->getWorldRankLayer(); }));
        EXPECT_FALSE(ExitAdInterface_Desktop::IsShowing()) << "the list is on top";
        EXPECT_EQ(Screen(), screen);
    }
    ExitAdDispatcher::getInstance()->SetInterface(nullptr);
}

TEST_F(RankingScreenTest, AServiceThatFailsLeavesTheErrorStateWithAWorkingBackButton) {
    StartService(20);
    NewPlayer("自分", 11);
    const auto kNormal = DataRankingManager::KIND_NORMAL;
    // A list loaded earlier, and the local records, must come through every failure.
    {
        Run(RankingScene::scene());
        ASSERT_TRUE(OpenList(RankingScene::TAG_TOP100));
        ASSERT_TRUE(CloseList());
        SceneRunner::shared().reset();
    }
    DataRankingManager::getInstance()->getData(kNormal).m_rank = 42;
    DataRankingManager::getInstance()->Save(kNormal);
    const long listed = DB_Ranking::getInstance()->GetRankingNr(kNormal);
    ASSERT_EQ(listed, 21);

    const std::string garbage = "HTTP/1.1 200 OK\r\nContent-Length: 9\r\nConnection: close\r\n\r\n<ranking<";
    const std::string notFound = "HTTP/1.1 500 Oops\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    struct Case {
        const char* what;
        std::string answer;  // "" = never answers; "down" = nothing listens
    };
    const std::vector<Case> cases = {{"service down", "down"},
                                     {"answers garbage", garbage},
                                     {"answers an error", notFound},
                                     {"never answers", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<BadService> bad;
        if (c.answer == "down") {
            PointClientAt("http://127.0.0.1:1");
        } else {
            bad = std::make_unique<BadService>(c.answer);
            PointClientAt(bad->Url());
        }
        // The lists are stale (a new best was recorded), so both are asked for again.
        DB_Ranking::getInstance()->SetNeedLoadRanking(true, kNormal);
        DB_MyRanking::getInstance()->SetNeedLoadRanking(true, kNormal);
        Run(RankingScene::scene());
        for (int button : {RankingScene::TAG_TOP100, RankingScene::TAG_AROUND}) {
            ASSERT_TRUE(OpenList(button)) << button;
            WorldRankLayer* list = Screen()->getWorldRankLayer();
            if (button == RankingScene::TAG_TOP100) {
                // The list of the earlier download is still shown.
                ASSERT_NE(Rows(), nullptr);
                EXPECT_EQ(Rows()->getRowCount(), listed);
            } else {
                // Nothing cached: the no-record picture.
                EXPECT_NE(list->getChildByTag(WorldRankLayer::TAG_NO_RECORD), nullptr);
                EXPECT_EQ(list->getScrollView(), nullptr);
            }
            ASSERT_TRUE(CloseList());
        }
        EXPECT_TRUE(BaseWebAPI::m_status_str.empty());
        Press(Screen()->getChildByTag(RankingScene::TAG_BACK));
        EXPECT_TRUE(Until([&] { return Running<TitleScene>() != nullptr; }));
        SceneRunner::shared().reset();
    }
    EXPECT_EQ(DB_Ranking::getInstance()->GetRankingNr(kNormal), listed);
    DataRankingManager::getInstance()->Reload();
    EXPECT_EQ(DataRankingManager::getInstance()->getData(kNormal).m_rank, 42);
}

TEST_F(RankingScreenTest, AFailedRefreshSaysSoWhileTheListSlidesIn) {
    StartService(0);
    NewPlayer("自分", 5);
    PointClientAt("http://127.0.0.1:1");
    Run(RankingScene::scene());
    RankingScene* screen = Screen();
    ASSERT_TRUE(Until([&] { return screen->getState() == 2; }));
    Press(screen->getChildByTag(RankingScene::TAG_TOP100));
    ASSERT_TRUE(Until([&] { return screen->getState() == 8; }));
    EXPECT_EQ(Status(), "通信失敗しました");
    EXPECT_TRUE(screen->getChildByTag(RankingScene::TAG_STATUS)->isVisible());
    ASSERT_TRUE(Until([&] { return screen->getWorldRankLayer()->isListTouchEnabled(); }));
    EXPECT_FALSE(screen->getChildByTag(RankingScene::TAG_STATUS)->isVisible());
}

TEST(RankingScreenFormats, RankScalesAndScoreTexts) {
    const std::vector<std::pair<int64_t, float>> scales = {
        {1, 0.4334f},     {99, 0.4334f},      {100, 0.4f},      {999, 0.4f},         {1000, 0.38334f},
        {99999, 0.3334f}, {100000, 0.28334f}, {9999999, 0.23f}, {10000000, 0.21667f}};
    for (const auto& [rank, scale] : scales) EXPECT_FLOAT_EQ(Top100Layer::RankScale(rank), scale) << rank;
    EXPECT_EQ(RankingScene::ScoreText(1234, 0), "1234");
    EXPECT_EQ(RankingScene::ScoreText(0, 3), "0");
}

}  // namespace
