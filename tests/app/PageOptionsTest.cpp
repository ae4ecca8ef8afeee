// The browser page's query string: read as the desktop's options, and refused with
// a Japanese and an English text that name the allowed values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageOptions.h"

namespace {

// Hands query strings to PageOptions::Parse and checks what comes back: a filled page whose m_line
// holds the same options as the desktop's command line, or a refusal explained in two languages. A
// third case, autoplay, also yields an argument list for another player, kept apart from the
// options the page uses itself. The two tables trace the query, so a failed check names its row.
TEST(PageOptions, QueriesTheGameStartsWith) {
    const struct {
        const char* query;
        // -1 stands for no mode in the query; it cannot be asked for, as "mode=-1" is refused
        // below.
        int mode;
        uint32_t seed;
        bool ads;
        engine::LogLevel level;
        // 0.0 likewise means not given, since the accepted ratios run from 1 to 4.
        double ratio;
        const char* startLevel;
    } cases[] = {
        {"", -1, 0, true, engine::LogLevel::Warning, 0.0, ""},
        {"mode=1&seed=7", 1, 7, true, engine::LogLevel::Warning, 0.0, ""},
        {"mode=3&start-level=30", 3, 0, true, engine::LogLevel::Warning, 0.0, "30"},
        {"ads=0&log-level=debug", -1, 0, false, engine::LogLevel::Debug, 0.0, ""},
        {"no-ads&max-pixel-ratio=1.5&mode=13", 13, 0, false, engine::LogLevel::Warning, 1.5, ""},
        {"ads=1&name=%E3%81%8D%E3%81%93%E3%82%8A", -1, 0, true, engine::LogLevel::Warning, 0.0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        PageOptions page;
        PageOptions::_tProblem problem;
        ASSERT_TRUE(PageOptions::Parse(c.query, page, problem)) << problem.m_english;
        EXPECT_FALSE(page.m_autoplay);
        EXPECT_EQ(page.m_line.m_mode, c.mode);
        EXPECT_EQ(page.m_line.m_seed, c.seed);
        // Ads are turned off by "ads=0" or by the desktop's flag without its dashes, "no-ads".
        EXPECT_EQ(page.m_line.m_ads, c.ads);
        EXPECT_EQ(page.m_line.m_logLevel, c.level);
        // Exact comparison is sound here: 0.0 and 1.5 have exact binary forms. A ratio such as 1.1
        // would need more care.
        EXPECT_EQ(page.m_maxPixelRatio, c.ratio);
        EXPECT_EQ(page.m_line.m_startLevel, c.startLevel);
    }
    PageOptions page;
    PageOptions::_tProblem problem;
    // Nine escapes make nine bytes, three for each of the three UTF-8 characters.
    ASSERT_TRUE(PageOptions::Parse("name=%E3%81%8D%E3%81%93%E3%82%8A", page, problem));
    EXPECT_EQ(page.m_line.m_playerName, "きこり") << "percent-decoded";
}

TEST(PageOptions, BadValuesAreRefusedNamingWhatIsAllowed) {
    // The texts are fragments to be found, not whole messages. The twenty-digit seed is too large
    // even for 64 bits, so it must be refused and not wrap round to some valid seed. An unknown
    // name gets the list of accepted ones, while a desktop option such as "window" gets an answer
    // of its own.
    const struct {
        const char* query;
        const char* japanese;
        const char* english;
    } cases[] = {
        {"mode=99", "13（チャレンジ）", "13 (challenge)"},
        {"mode=abc", "0（ノーマル）", "0 (normal)"},
        {"mode=-1", "0（ノーマル）", "0 (normal)"},
        {"mode=", "0（ノーマル）", "mode"},
        {"seed=abc", "1 から 4294967295", "1 to 4294967295"},
        {"seed=0", "1 から 4294967295", "1 to 4294967295"},
        {"seed=99999999999999999999", "1 から 4294967295", "1 to 4294967295"},
        {"frames=-3", "1 以上", "positive"},
        {"start-level=10", "mode=3", "mode 3"},
        {"log-level=loud", "error、warning、info、debug", "error, warning, info, debug"},
        {"ads=2", "0（広告なし）か 1", "0 (no ads) or 1"},
        {"max-pixel-ratio=9", "1 から 4", "1 to 4"},
        {"max-pixel-ratio=abc", "1 から 4", "1 to 4"},
        {"bogus=1", "mode, start-level", "it takes mode, start-level"},
        {"window=100x100", "このページでは使えません", "not an option of the page"},
        {"headless", "このページでは使えません", "not an option of the page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        PageOptions page;
        PageOptions::_tProblem problem;
        EXPECT_FALSE(PageOptions::Parse(c.query, page, problem));
        EXPECT_NE(problem.m_japanese.find(c.japanese), std::string::npos) << problem.m_japanese;
        EXPECT_NE(problem.m_english.find(c.english), std::string::npos) << problem.m_english;
    }
}

TEST(PageOptions, TheAutoplayPlayerGetsItsOwnOptionsWithoutThePagesOnes) {
    PageOptions page;
    PageOptions::_tProblem problem;
    ASSERT_TRUE(PageOptions::Parse("autoplay=1&mode=0&miss-at=3&log-level=info&max-pixel-ratio=2&paced", page,
                                   problem));
    EXPECT_TRUE(page.m_autoplay);
    EXPECT_EQ(page.m_line.m_logLevel, engine::LogLevel::Info);
    EXPECT_EQ(page.m_maxPixelRatio, 2.0);
    // Shaped like main's arguments: program name first, then the options in the query's order,
    // with name and value as separate entries. "autoplay=1" becomes a bare flag, and "miss-at=3"
    // becomes "--miss-at", "3". The log level and pixel ratio are left out, having gone to the
    // page's own fields.
    const std::vector<std::string> expected{"treeline", "--autoplay", "--mode", "0", "--miss-at", "3", "--paced"};
    EXPECT_EQ(page.m_arguments, expected);
}

}  // namespace
