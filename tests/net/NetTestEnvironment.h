#pragma once
// What a ranking test runs in: a fresh writable directory holding the save files
// (the real enciphered store), the save records reloaded from it, empty ranking
// caches, an account set by the test, and the log captured.
//
//   NetTestEnvironment()        temporary writable directory, file store, records reloaded, caches cleared,
//   log captured ~NetTestEnvironment()       services and log restored, directory removed WritableDir() the
//   temporary directory, ending in '/' SetAccount(uuid, pw, name)  the account caches (DB_Login, DB_Player)
//   in memory Logged(text)                some captured line contains text LinesWith(text)             the
//   captured lines that contain text ClearLog()                  forget the lines captured so far
//
// The ranking caches, the own ranks and the account are process-wide: each
// environment starts them empty, so that no case sees what the one before left.

#include <memory>
#include <string>
#include <vector>

#include "engine/services/FileService.h"

class NetTestEnvironment {
public:
    NetTestEnvironment();
    ~NetTestEnvironment();
    NetTestEnvironment(const NetTestEnvironment&) = delete;
    NetTestEnvironment& operator=(const NetTestEnvironment&) = delete;

    const std::string& WritableDir() const { return m_dir; }
    static void SetAccount(const std::string& uuid, const std::string& password, const std::string& name);

    bool Logged(const std::string& text) const;
    std::vector<std::string> LinesWith(const std::string& text) const;
    const std::vector<std::string>& Lines() const { return m_lines; }
    void ClearLog() { m_lines.clear(); }

private:
    std::string m_dir;
    std::unique_ptr<engine::StdFileService> m_files;
    engine::FileService* m_previousFiles = nullptr;
    std::vector<std::string> m_lines;
};
