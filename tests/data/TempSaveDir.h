#pragma once
// A fresh temporary directory installed as the engine's writable directory (and,
// when asked, a second one as the legacy directory) for the length of one test;
// the file store is registered with FileDispatcher. Files are real.
//
//   TempSaveDir(withLegacy)      create the directories and install them
//   Writable(name), Legacy(name) full paths inside them
//   ReadBytes(path), WriteBytes(path, bytes)   whole-file helpers

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FileDispatcher.h"
#include "FileInterfaceEngine.h"
#include "engine/services/FileService.h"
#include "engine/services/Services.h"

using Bytes = std::vector<uint8_t>;

class TempSaveDir {
public:
    explicit TempSaveDir(bool withLegacy = false) {
        char pattern[] = "/tmp/treeline-data-XXXXXX";
        const char* root = ::mkdtemp(pattern);
        EXPECT_NE(root, nullptr);
        m_root = root != nullptr ? root : "/tmp";
        m_writable = m_root + "/writable/";
        if (withLegacy) {
            m_legacy = m_root + "/legacy/";
            std::filesystem::create_directories(m_legacy);
        }
        m_files = std::make_unique<engine::StdFileService>(m_root, m_writable, m_legacy);
        m_previous = engine::services().files;
        engine::services().files = m_files.get();
        m_files->writablePath();
        FileDispatcher::getInstance()->SetInterface(new FileInterfaceEngine);
    }

    ~TempSaveDir() {
        engine::services().files = m_previous;
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    std::string Writable(const std::string& name) const { return m_writable + name; }
    std::string Legacy(const std::string& name) const { return m_legacy + name; }
    const std::string& WritableDir() const { return m_writable; }

    static Bytes ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static void WriteBytes(const std::string& path, const Bytes& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::string m_root, m_writable, m_legacy;
    std::unique_ptr<engine::StdFileService> m_files;
    engine::FileService* m_previous = nullptr;
};
