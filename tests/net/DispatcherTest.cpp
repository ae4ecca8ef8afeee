// The dispatcher forwards to the one implementation it owns.
#include <gtest/gtest.h>

#include "TrindleNetDispatcher.h"

namespace {

// An implementation that answers every operation with a fixed value and counts
// the calls and its own destruction.
class FixedAnswer : public TrindleNetInterface {
public:
    // Both counters are references to variables of the test, so they can still be read after the
    // object is gone. They must outlive it, because the destructor writes to one of them.
    FixedAnswer(bool answer, int& calls, int& deleted)
        : m_answer(answer), m_calls(calls), m_deleted(deleted) {}
    ~FixedAnswer() override { ++m_deleted; }
    bool Login(_loginInfo&) override { return Count(); }
    bool Register(_registerInfo&) override { return Count(); }
    bool Ranking(_rankingInfo&) override { return Count(); }
    bool MyRanking(_rankingInfo&) override { return Count(); }
    bool SubmitScore(_scoreInfo&) override { return Count(); }
    bool OnlyRank(_onlyRankInfo&) override { return Count(); }

private:
    bool Count() {
        ++m_calls;
        return m_answer;
    }
    bool m_answer;
    int& m_calls;
    int& m_deleted;
};

// The chain stops at the first answer that differs from the expected one, so a count of six calls
// also proves that all six operations were forwarded and matched.
bool CallAll(TrindleNetDispatcher& d, bool expected) {
    TrindleNetInterface::_loginInfo login;
    TrindleNetInterface::_registerInfo reg;
    TrindleNetInterface::_rankingInfo list;
    TrindleNetInterface::_scoreInfo score;
    TrindleNetInterface::_onlyRankInfo own;
    return d.Login(login) == expected && d.Register(reg) == expected && d.Ranking(list) == expected &&
           d.MyRanking(list) == expected && d.SubmitScore(score) == expected && d.OnlyRank(own) == expected;
}

TEST(TrindleNetDispatcher, ForwardsToTheImplementationItOwnsAndAnswersFalseWithoutOne) {
    TrindleNetDispatcher* d = TrindleNetDispatcher::getInstance();
    EXPECT_EQ(d, TrindleNetDispatcher::getInstance());
    // The dispatcher is a singleton and may still hold an implementation from elsewhere, so the
    // test empties it before checking the answers without one.
    d->SetInterface(nullptr);
    EXPECT_TRUE(CallAll(*d, false));

    int calls = 0;
    int deleted = 0;
    d->SetInterface(new FixedAnswer(true, calls, deleted));
    EXPECT_TRUE(CallAll(*d, true));
    EXPECT_EQ(calls, 6);

    int otherCalls = 0;
    // SetInterface takes ownership of the raw pointer and deletes the one it replaces. Both
    // objects share the deleted counter: 1 after this replacement, 2 after the final reset.
    d->SetInterface(new FixedAnswer(false, otherCalls, deleted));
    EXPECT_EQ(deleted, 1);  // the earlier one
    EXPECT_TRUE(CallAll(*d, false));
    EXPECT_EQ(otherCalls, 6);
    // Has to happen before the test returns: the implementation refers to local counters, and a
    // later deletion would write to variables that no longer exist.
    d->SetInterface(nullptr);
    EXPECT_EQ(deleted, 2);
}

}  // namespace
