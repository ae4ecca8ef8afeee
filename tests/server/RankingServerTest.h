#pragma once
// Fixture: a fresh service (real binary, temporary database) for each test.
//
//   Calls()        requests to it, keys made with the build's offset
//   m_server       the process (restart it with Stop and Start); it must stop cleanly at the end

#include <gtest/gtest.h>

#include "RankingCalls.h"
#include "RankingServerProcess.h"
#include "SubmitKey.h"

class RankingServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_server.Start()) << m_server.Log(); }
    // A clean exit on SIGTERM: under the sanitizers this also means no report.
    void TearDown() override { EXPECT_TRUE(m_server.Stop()) << m_server.Log(); }
    RankingCalls Calls() const { return RankingCalls(m_server.Port(), SubmitKey::Offset()); }

    RankingServerProcess m_server;
};
