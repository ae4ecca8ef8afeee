#pragma once
// The set-up the screen tests share: a headless runner with the game's assets,
// the save files in a fresh folder of their own (removed after the test), the
// desktop's file and common dispatchers, and taps on a node's centre.
//
//   ScreenTest::SetUp() / TearDown()   derived fixtures call them first / last
//   Centre(node)                       a node's position in world space
//   Tap(node)                          began and ended on its centre (two frames)

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "CommonDispatcher.h"
#include "CommonInterface_Desktop.h"
#include "FileDispatcher.h"
#include "FileInterfaceEngine.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/scene/SceneRunner.h"
#include "engine/services/FileService.h"

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::HeadlessRunner::_tSettings settings;
        settings.resourceRoot = TREELINE_ASSET_DIR;
        m_runner = std::make_unique<engine::HeadlessRunner>(settings);
        char pattern[] = "/tmp/treeline-screens-XXXXXX";
        const char* dir = ::mkdtemp(pattern);
        ASSERT_NE(dir, nullptr);
        m_dir = std::string(dir) + "/";
        m_files = std::make_unique<engine::StdFileService>(std::string(TREELINE_ASSET_DIR) + "/", m_dir);
        engine::services().files = m_files.get();
        FileDispatcher::getInstance()->SetInterface(new FileInterfaceEngine());
        CommonDispatcher::getInstance()->SetInterface(new CommonInterface_Desktop());
    }
    void TearDown() override {
        engine::SceneRunner::shared().reset();
        engine::services().files = &m_runner->files();
        m_runner.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    static engine::Vec2 Centre(const engine::Node* node) {
        const engine::Node* parent = node->getParent();
        return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    }
    void Tap(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        m_runner->tap(Centre(node));
    }

    std::unique_ptr<engine::HeadlessRunner> m_runner;
    std::unique_ptr<engine::StdFileService> m_files;
    std::string m_dir;
};
