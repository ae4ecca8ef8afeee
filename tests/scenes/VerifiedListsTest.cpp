// The verified mark of the ranking lists, end to end: our ranking service on loopback
// holds one result proven by a replay (a seed from the service, a seeded autoplay game,
// its submission and its proof, all through the service's own requests) and one that
// was only submitted; the game, launched in an offscreen SDL window (software
// renderer) at every window shape, opens the ranking screen and its lists, and the
// pixels show the mark beside the proven row and nowhere else. With the verified-only
// setting the lists hold the proven result alone; a service without verified scores
// answers our lists 404 and the game shows the plain lists, unmarked.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AutoplayOptions.h"
#include "AutoplaySession.h"
#include "DB_Login.h"
#include "DB_MyRanking.h"
#include "DB_Player.h"
#include "DB_Ranking.h"
#include "DataKestrinManager.h"
#include "DataPlayerManager.h"
#include "DataRankingManager.h"
#include "DataSystemManager.h"
#include "GameApplication.h"
#include "OnlyRankWebAPI.h"
#include "PlayRecord.h"
#include "PlayRecorder.h"
#include "RankingCalls.h"
#include "RankingScene.h"
#include "RankingServiceProcess.h"
#include "RunningLayer.h"
#include "TitleScene.h"
#include "Top100Layer.h"
#include "WorldRankLayer.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneRunner.h"
#include "engine/sdl/Runner.h"
#include "engine/sdl/SdlRenderer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Pixels = engine::sdl::SdlRenderer::Pixels_t;
constexpr float kFrame = 1.0f / 60.0f;

// The service's options for running without verified scores: its /treeline/ paths answer 404.
const std::vector<std::string> kWithoutVerifiedScores = {"--replay-workers", "0"};

struct Shape {
    const char* name;
    int width, height;  // pixels
};

// The window shapes players have, from tall phones to super-wide desktops.
const Shape kShapes[] = {
    {"full HD", 1920, 1080},   {"HD", 1280, 720},      {"21:9", 2560, 1080}, {"32:9", 3840, 1080},
    {"the layout's own", 640, 1136}, {"390 x 844 at 3x", 1170, 2532}, {"20:9 phone", 1080, 2400},
    {"21:9 portrait", 600, 1400},
};

std::string Base64Url(const std::vector<uint8_t>& bytes) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63u];
    }
    if (i + 1 == bytes.size()) {
        const uint32_t v = uint32_t{bytes[i]} << 16;
        out += kAlphabet[(v >> 18) & 63u];
        out += kAlphabet[(v >> 12) & 63u];
    } else if (i + 2 == bytes.size()) {
        const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8);
        out += kAlphabet[(v >> 18) & 63u];
        out += kAlphabet[(v >> 12) & 63u];
        out += kAlphabet[(v >> 6) & 63u];
    }
    return out;
}

int PortOf(const std::string& url) {
    return std::atoi(url.substr(url.rfind(':') + 1).c_str());
}

struct Account {
    std::string uuid;
    std::string password;
    std::string name;
    long score = 0;
};

// The service of one suite, with its clock of seeds moved by the test (the autoplay
// plays far faster than real time, so its frames' sum would be longer than the time
// since the seed was issued).
class Service {
public:
    explicit Service(std::vector<std::string> extraArgs, bool withSeedClock) {
        if (withSeedClock) {
            for (const std::string& a : RankingServiceProcess::WithSeedClock()) extraArgs.push_back(a);
        }
        m_process = std::make_unique<RankingServiceProcess>(TREELINE_RANKING_SERVER, extraArgs);
        m_calls = std::make_unique<RankingCalls>(PortOf(m_process->BaseUrl()), TREELINE_SUBMIT_KEY_OFFSET);
    }
    bool running() const { return m_process->IsRunning(); }
    const std::string& url() const { return m_process->BaseUrl(); }
    const RankingCalls& calls() const { return *m_calls; }

    // A new account with a normal result of score, only submitted.
    std::optional<Account> Submitted(const std::string& name, long score) {
        Account a{"vl-" + std::to_string(::getpid()) + "-" + std::to_string(++m_accounts), "", name, score};
        if (!m_calls->Register(a.uuid, a.name, a.password)) return std::nullopt;
        if (m_calls->Submit(a.uuid, a.password, 0, score).status != 200) return std::nullopt;
        return a;
    }

    // A new account whose normal result is proven: a seed from the service, a game of the
    // autoplay seeded with it (headless, offline), the result submitted, then its record.
    std::optional<Account> Proven(const std::string& name, int missAt, std::string& failure) {
        Account a{"vl-" + std::to_string(::getpid()) + "-" + std::to_string(++m_accounts), "", name, 0};
        if (!m_calls->Register(a.uuid, a.name, a.password)) return failure = "register", std::nullopt;
        const HttpProbe::_tReply seed = m_calls->Post(
            "/treeline/play_seed.php", {{"uuid", a.uuid}, {"password", a.password}, {"mode", "0"}, {"start", "0"}});
        if (seed.status != 200) return failure = "seed " + std::to_string(seed.status) + " " + seed.body, std::nullopt;
        const std::string id = RankingCalls::Child(seed.body, "id");
        const std::string value = RankingCalls::Child(seed.body, "value");
        const std::string seal = RankingCalls::Child(seed.body, "seal");

        std::optional<PlayRecord> record;
        int score = 0;
        PlayRecorder::SetObserver([&](const PlayRecorder& r) {
            if (!record && r.isReplayable()) {
                record = r.record();
                score = r.score();
            }
        });
        {
            AutoplayOptions options;
            options.headless = true;
            options.offline = true;
            options.mode = 0;
            options.seed = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
            options.missAt = missAt;
            options.dataDir = (fs::temp_directory_path() / ("treeline-vl-play-" + std::to_string(::getpid()))).string();
            fs::remove_all(options.dataDir);
            AutoplaySession session(options);
            session.runUntil([&] { return record.has_value(); }, 60 * 60 * 20);
        }
        PlayRecorder::SetObserver(PlayRecorder::Observer());
        if (!record) return failure = "the game did not end", std::nullopt;
        std::vector<uint8_t> bytes;
        if (!PlayRecord::Encode(*record, bytes)) return failure = "encode", std::nullopt;
        a.score = score;
        if (m_calls->Submit(a.uuid, a.password, 0, score).status != 200) return failure = "submit", std::nullopt;
        // The game took its frames' time: the seed was issued that long ago at least.
        if (!m_process->AdvanceSeedClock(static_cast<long long>(record->TotalSeconds() * 1000.0) + 60000))
            return failure = "seed clock", std::nullopt;
        const HttpProbe::_tReply proof = m_calls->Post(
            "/treeline/play_proof.php", {{"uuid", a.uuid}, {"password", a.password}, {"mode", "0"},
                                         {"score", std::to_string(score)}, {"seed_id", id}, {"seal", seal},
                                         {"record", Base64Url(bytes)}});
        if (proof.status != 200 || RankingCalls::Child(proof.body, "verified") != "1")
            return failure = "proof " + std::to_string(proof.status) + " " + proof.body, std::nullopt;
        return a;
    }

private:
    int m_accounts = 0;
    std::unique_ptr<RankingServiceProcess> m_process;
    std::unique_ptr<RankingCalls> m_calls;
};

using fixtures::Running;

// The game launched in an offscreen window of a shape against the service, signed in as
// `viewer` once the title shows, then on the ranking screen.
class Launch {
public:
    Launch(const Shape& shape, const std::string& url, const Account& viewer) {
        m_data = (fs::temp_directory_path() / ("treeline-vl-window-" + std::to_string(::getpid()))).string();
        fs::remove_all(m_data);
        engine::sdl::RunnerOptions options;
        options.windowWidth = shape.width;
        options.windowHeight = shape.height;
        options.vsync = false;
        options.assetRoot = TREELINE_ASSET_DIR;
        options.dataDir = m_data;
        m_runner = std::make_unique<engine::sdl::Runner>(options);
        if (!m_runner->open()) return;
        DataSystemManager::getInstance()->Reload();
        DataKestrinManager::getInstance()->Reload();
        DataPlayerManager::getInstance()->Reload();
        DataRankingManager::getInstance()->Reload();
        DB_Login::getInstance()->SetPassword(viewer.password);
        DB_Login::getInstance()->SetUUID(viewer.uuid);
        DB_Login::getInstance()->SavePassword();
        DB_Login::getInstance()->SaveUUID();
        DB_Player::getInstance()->SetPlayerName(viewer.name);
        DB_Player::getInstance()->SavePlayerName();
        DB_Player::getInstance()->ForgetPlayerRankings();
        for (int k = 0; k < 4; ++k) {
            const auto kind = static_cast<DataRankingManager::Kind>(k);
            for (DB_Ranking* cache :
                 {DB_Ranking::getInstance(), static_cast<DB_Ranking*>(DB_MyRanking::getInstance())}) {
                cache->FreeRanking(kind);
                cache->SetNeedLoadRanking(false, kind);
            }
        }
        TitleScene::ResetRun();
        GameApplication::_tSettings settings;
        settings.ads = false;
        settings.rankingUrl = url;
        settings.quit = [] {};
        m_app = std::make_unique<GameApplication>(settings);
        m_runner->setApplication(m_app.get());
        m_ok = m_app->onLaunched();
    }
    ~Launch() {
        engine::SceneRunner::shared().reset();
        if (m_runner) m_runner->setApplication(nullptr);
        m_app.reset();
        m_runner.reset();
        std::error_code ignored;
        fs::remove_all(m_data, ignored);
    }
    bool ok() const { return m_ok; }

    // Frames until pred holds; false after `seconds` of real time (a hang guard). While a
    // request waits for its answer, a frame lets the service's thread run.
    bool until(const std::function<bool()>& pred, double seconds = 120.0) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (!pred()) {
            if (Clock::now() > end) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void frame() {
        m_runner->frame(kFrame);
        m_runner->present();
    }
    void tap(const engine::Node* node) {
        const engine::Node* parent = node->getParent();
        const engine::Vec2 world = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
        const engine::Vec2 p = engine::SceneRunner::shared().view().designToPixel(world);
        engine::SceneRunner::shared().queueTouches(engine::Touch::Phase::Began, {{1, p.x, p.y}});
        frame();
        engine::SceneRunner::shared().queueTouches(engine::Touch::Phase::Ended, {{1, p.x, p.y}});
        frame();
    }
    Pixels pixels() {
        engine::SceneRunner& scenes = engine::SceneRunner::shared();
        scenes.redraw();
        m_runner->renderer()->render(scenes.drawList());
        Pixels px;
        EXPECT_TRUE(m_runner->renderer()->readPixels(px));
        return px;
    }

    // The title, then the ranking screen in its place, once the own normal rank is asked
    // (as the title's button does before it opens the screen).
    RankingScene* OpenRankingScreen() {
        if (!until([] {
                TitleScene* t = Running<TitleScene>();
                return t && t->getState() == 13;
            }))
            return nullptr;
        OnlyRankWebAPI own(DataRankingManager::KIND_NORMAL, true);
        own.Begin();
        if (!until([&] { return own.Update(kFrame); }) || !own.IsSucceeded()) return nullptr;
        engine::SceneRunner::shared().replaceScene(RankingScene::scene());
        RankingScene* screen = nullptr;
        if (!until([&] {
                screen = Running<RankingScene>();
                return screen && screen->getState() == 2;
            }))
            return nullptr;
        return screen;
    }
    // One of its lists (TAG_TOP100 or TAG_AROUND), downloaded and slid in.
    Top100Layer* OpenList(RankingScene* screen, int button) {
        tap(screen->getChildByTag(button));
        if (!until([&] { return screen->getWorldRankLayer() && screen->getWorldRankLayer()->isListTouchEnabled(); }))
            return nullptr;
        frames(10);
        engine::ScrollView* view = screen->getWorldRankLayer()->getScrollView();
        return view ? dynamic_cast<Top100Layer*>(view->getContainer()) : nullptr;
    }
    bool CloseList(RankingScene* screen) {
        tap(screen->getWorldRankLayer()->getChildByTag(WorldRankLayer::TAG_BACK));
        return until([&] { return screen->getState() == 2; });
    }

private:
    std::string m_data;
    std::unique_ptr<engine::sdl::Runner> m_runner;
    std::unique_ptr<GameApplication> m_app;
    bool m_ok = false;
};

struct Box {
    int x0, y0, x1, y1;  // window pixels, inclusive-exclusive
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// A rectangle of a node's space (origin, size in its units) on the window, in pixels.
Box BoxIn(const engine::Node* space, engine::Vec2 origin, engine::Size size) {
    const engine::Vec2 a = space->convertToWorldSpace(origin);
    const engine::Vec2 b = space->convertToWorldSpace(engine::Vec2(origin.x + size.width, origin.y + size.height));
    const engine::View& view = engine::SceneRunner::shared().view();
    const engine::Vec2 pa = view.designToPixel(a), pb = view.designToPixel(b);
    return {static_cast<int>(std::min(pa.x, pb.x)), static_cast<int>(std::min(pa.y, pb.y)),
            static_cast<int>(std::max(pa.x, pb.x)) + 1, static_cast<int>(std::max(pa.y, pb.y)) + 1};
}

// A node's box on the window, in pixels.
Box BoxOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 anchor = node->getAnchorPoint();
    const float sx = node->getScaleX(), sy = node->getScaleY();
    const engine::Vec2 origin(node->getPosition().x - anchor.x * size.width * sx,
                              node->getPosition().y - anchor.y * size.height * sy);
    return BoxIn(node->getParent(), origin, engine::Size(size.width * sx, size.height * sy));
}

uint8_t Channel(uint32_t rgba, int shift) {
    return static_cast<uint8_t>((rgba >> shift) & 0xFFu);
}

// How the mark's pixels read in a box of the window: its leaf green (a green well above
// its red and blue) and its white tick (inside the green).
struct MarkPixels {
    int leaf = 0;
    int white = 0;
    int total = 0;
};

MarkPixels Count(const Pixels& p, const Box& box) {
    MarkPixels m;
    for (int y = std::max(box.y0, 0); y < std::min(box.y1, p.height); ++y) {
        for (int x = std::max(box.x0, 0); x < std::min(box.x1, p.width); ++x) {
            const uint32_t c = p.at(x, y);
            const int r = Channel(c, 24), g = Channel(c, 16), b = Channel(c, 8);
            ++m.total;
            if (g > 110 && g > r + 40 && g > b + 60) ++m.leaf;
            if (r > 235 && g > 235 && b > 235) ++m.white;
        }
    }
    return m;
}

// The rows of a list as the game shows them: the row of each account's name, whether its
// mark is there, and what the window shows where a mark would be.
struct RowSeen {
    std::string name;
    bool marked = false;
    MarkPixels at;  // in the mark's box (or where the row's mark would be)
    Box mark{};
};

std::vector<RowSeen> SeeRows(Top100Layer* rows, const Pixels& p) {
    std::vector<RowSeen> seen;
    for (int i = 0; i < rows->getRowCount(); ++i) {
        RowSeen r;
        const engine::Node* mark = rows->getChildByTag(Top100Layer::TAG_VERIFIED + i);
        r.marked = mark != nullptr;
        // Where the mark is, or would be: 16 x 17 units centred at the mark's x on the row.
        r.mark = mark ? BoxOf(mark)
                      : BoxIn(rows, engine::Vec2(Top100Layer::kVerifiedX - 8.0f,
                                                 Top100Layer::RowY(rows->getRowCount(), i) - 8.5f),
                              engine::Size(16.0f, 17.0f));
        r.at = Count(p, r.mark);
        seen.push_back(r);
    }
    return seen;
}

class VerifiedLists : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_service = new Service({}, true);
        if (!s_service->running()) return;
        std::string failure;
        // The proven result ranks second, the submitted one first.
        s_proven = new std::optional<Account>(s_service->Proven("もりのなかまたち", 6, failure));
        s_failure = failure;
        if (!*s_proven) return;
        s_plain = new std::optional<Account>(s_service->Submitted("ただ", (*s_proven)->score + 3));
    }
    static void TearDownTestSuite() {
        delete s_service;
        delete s_proven;
        delete s_plain;
        s_service = nullptr;
        s_proven = nullptr;
        s_plain = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(s_service && s_service->running()) << "the ranking service did not start";
        ASSERT_TRUE(s_proven && *s_proven) << "no proven result: " << s_failure;
        ASSERT_TRUE(s_plain && *s_plain) << "no submitted result";
    }

    static Service* s_service;
    static std::optional<Account>* s_proven;
    static std::optional<Account>* s_plain;
    static std::string s_failure;
};

Service* VerifiedLists::s_service = nullptr;
std::optional<Account>* VerifiedLists::s_proven = nullptr;
std::optional<Account>* VerifiedLists::s_plain = nullptr;
std::string VerifiedLists::s_failure;

// The mark reads as the mark: about half leaf green with its white tick, at least 16 pixels
// across, inside the window and the list's view, clear of the row's name and score.
void ExpectLegibleMark(const RowSeen& row, Top100Layer* rows, int i, const Pixels& p, int viewTop, int viewBottom) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_GE(row.mark.x1 - row.mark.x0, 16);
    EXPECT_GE(row.mark.y1 - row.mark.y0, 16);
    EXPECT_GE(row.mark.x0, 0);
    EXPECT_LE(row.mark.x1, p.width);
    EXPECT_GE(row.mark.y0, viewTop);
    EXPECT_LE(row.mark.y1, viewBottom);
    EXPECT_GT(row.at.leaf * 3, row.at.total) << row.at.leaf << " leaf pixels of " << row.at.total;
    EXPECT_GT(row.at.white * 40, row.at.total) << row.at.white << " white pixels of " << row.at.total;
    for (int tag : {Top100Layer::TAG_SCORE + i}) {
        const engine::Node* node = rows->getChildByTag(tag);
        ASSERT_NE(node, nullptr);
        EXPECT_FALSE(BoxOf(node).Overlaps(row.mark)) << "the score";
    }
    // The name and the rank share their tag: the name is the one anchored at its left.
    for (const auto& child : rows->getChildren()) {
        if (child->getTag() != Top100Layer::TAG_RANK + i) continue;
        EXPECT_FALSE(BoxOf(child.get()).Overlaps(row.mark)) << "the rank or the name";
    }
}

TEST_F(VerifiedLists, TheProvenRowShowsTheMarkAndTheOtherNoneAtEveryWindowShape) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(std::string(shape.name) + " " + std::to_string(shape.width) + "x" + std::to_string(shape.height));
        Launch launch(shape, s_service->url(), **s_proven);
        ASSERT_TRUE(launch.ok());
        RankingScene* screen = launch.OpenRankingScreen();
        ASSERT_NE(screen, nullptr);
        for (int button : {RankingScene::TAG_TOP100, RankingScene::TAG_AROUND}) {
            SCOPED_TRACE(button == RankingScene::TAG_TOP100 ? "top 100" : "around me");
            Top100Layer* rows = launch.OpenList(screen, button);
            ASSERT_NE(rows, nullptr);
            ASSERT_EQ(rows->getRowCount(), 2);
            const Pixels p = launch.pixels();
            ASSERT_EQ(p.width, shape.width);
            const Box view = BoxOf(screen->getWorldRankLayer()->getScrollView());
            const std::vector<RowSeen> seen = SeeRows(rows, p);
            // Row 0: the submitted result (rank 1), row 1: the proven one, the viewer's own.
            EXPECT_FALSE(seen[0].marked);
            EXPECT_TRUE(seen[1].marked);
            EXPECT_EQ(rows->getOwnRow(), 1);
            ExpectLegibleMark(seen[1], rows, 1, p, view.y0, view.y1);
            EXPECT_LT(seen[0].at.leaf * 50, seen[0].at.total)
                << seen[0].at.leaf << " leaf pixels where an unproven row has no mark";
            ASSERT_TRUE(launch.CloseList(screen));
        }
    }
}

// With the verified-only setting the service lists the proven result alone, marked.
TEST_F(VerifiedLists, AVerifiedOnlyServiceListsTheProvenResultAloneWithItsMark) {
    // A service of its own: its store holds the proof of its own seed.
    Service only({"--lists", "verified"}, true);
    ASSERT_TRUE(only.running());
    std::string failure;
    const std::optional<Account> proven = only.Proven("たしか", 4, failure);
    ASSERT_TRUE(proven) << failure;
    ASSERT_TRUE(only.Submitted("ほか", proven->score + 5));
    // The plain list request answers the proven result alone too.
    std::vector<RankingCalls::_tItem> items;
    ASSERT_TRUE(RankingCalls::Items(only.calls().Board(RankingCalls::kTop, proven->uuid, proven->password, 0).body,
                                    items));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].name, "たしか");

    const Shape shape = kShapes[5];
    Launch launch(shape, only.url(), *proven);
    ASSERT_TRUE(launch.ok());
    RankingScene* screen = launch.OpenRankingScreen();
    ASSERT_NE(screen, nullptr);
    for (int button : {RankingScene::TAG_TOP100, RankingScene::TAG_AROUND}) {
        Top100Layer* rows = launch.OpenList(screen, button);
        ASSERT_NE(rows, nullptr);
        ASSERT_EQ(rows->getRowCount(), 1);
        const Pixels p = launch.pixels();
        const Box view = BoxOf(screen->getWorldRankLayer()->getScrollView());
        const std::vector<RowSeen> seen = SeeRows(rows, p);
        EXPECT_TRUE(seen[0].marked);
        ExpectLegibleMark(seen[0], rows, 0, p, view.y0, view.y1);
        ASSERT_TRUE(launch.CloseList(screen));
    }
}

// A service without verified scores answers our lists 404: the game asks the plain lists
// instead, for the rest of the launch, and no row shows a mark.
TEST(PlainLists, AServiceWithoutVerifiedListsShowsThePlainListsUnmarked) {
    Service plain(kWithoutVerifiedScores, false);
    ASSERT_TRUE(plain.running());
    const std::optional<Account> first = plain.Submitted("まえ", 20);
    ASSERT_TRUE(first);
    ASSERT_TRUE(plain.Submitted("あと", 12));
    std::vector<std::string> lines;
    const engine::LogLevel level = engine::logLevel();
    engine::setLogLevel(engine::LogLevel::Debug);
    engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    const auto logged = [&lines](const std::string& text) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    {
        Launch launch(kShapes[0], plain.url(), *first);
        ASSERT_TRUE(launch.ok());
        RankingScene* screen = launch.OpenRankingScreen();
        ASSERT_NE(screen, nullptr);
        for (int button : {RankingScene::TAG_TOP100, RankingScene::TAG_AROUND}) {
            Top100Layer* rows = launch.OpenList(screen, button);
            ASSERT_NE(rows, nullptr);
            ASSERT_EQ(rows->getRowCount(), 2);
            const Pixels p = launch.pixels();
            for (const RowSeen& row : SeeRows(rows, p)) {
                EXPECT_FALSE(row.marked);
                EXPECT_LT(row.at.leaf * 50, row.at.total);
            }
            ASSERT_TRUE(launch.CloseList(screen));
        }
    }
    engine::setLogSink(nullptr);
    engine::setLogLevel(level);
    EXPECT_EQ(logged("/treeline/kvs_top100_verified.php field:"), 1);
    EXPECT_EQ(logged("/treeline/kvs_my_top100_verified.php field:"), 0);
    EXPECT_EQ(logged("/kestrin/kvs_top100_2_2.php field:"), 1);
    EXPECT_EQ(logged("/kestrin/kvs_my_top100_2_2.php field:"), 1);
    EXPECT_EQ(logged("the ranking service has no verified lists"), 1);
}

}  // namespace
