#pragma once
// SaveDirTest: the fixture base of the tests that play on real save files: a
// fresh save directory for each test, named after the kind of test, the process
// and the test (removed after it), and the session playing on it, ended before
// the directory goes.
//
//   SaveDirTest(kind)          the directory is <temp>/treeline-<kind>-<pid>-<test name>
//   m_dir / m_session          the directory / the running session

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "AutoplaySession.h"

class SaveDirTest : public testing::Test {
protected:
    explicit SaveDirTest(std::string kind) : m_kind(std::move(kind)) {}

    void SetUp() override {
        m_dir = (std::filesystem::temp_directory_path() /
                 ("treeline-" + m_kind + "-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name()))
                    .string();
        std::filesystem::remove_all(m_dir);
    }
    void TearDown() override {
        m_session.reset();
        std::filesystem::remove_all(m_dir);
    }

    std::string m_dir;
    std::unique_ptr<AutoplaySession> m_session;

private:
    std::string m_kind;
};
