#pragma once
// File utilities: where the game may write, where resources are found, and
// whole-file reads. A backend installs its implementation in Services.
//
//   writablePath()         directory (ending in '/') the game stores its files in; created on first use
//   legacyPath()           directory of files written by older releases, or "" when there is none
//   resourceRoot()         directory (ending in '/') that resource names are relative to
//   fullPath(name)         absolute path of a resource name ("Image/game/game1@2x.plist")
//   readFile(path, out, maxBytes)  whole regular file into out; false when missing, not a regular
//                          file, larger than maxBytes (checked before reading) or unreadable
//   exists(path)           true when a regular file is there
//   fileWritten(path)      a writer of the game has just replaced the file at path (a save); a backend
//                          whose storage needs it makes the change last (the browser's database)
//   present(path)          true when anything (a file, a folder, ...) is there
//   setAside(path, keep)   rename whatever is at path to "<path>.bad-<UTC time>" and delete the
//                          oldest such copies beyond `keep`; the new path, or "" when nothing moved

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FileService {
public:
    virtual ~FileService() = default;
    virtual std::string writablePath() const = 0;
    virtual std::string legacyPath() const = 0;
    virtual std::string resourceRoot() const = 0;
    virtual std::string fullPath(const std::string& name) const;
    static constexpr uint64_t kNoLimit = UINT64_MAX;
    virtual bool readFile(const std::string& path, std::vector<uint8_t>& out, uint64_t maxBytes = kNoLimit) const;
    virtual bool exists(const std::string& path) const;
    virtual void fileWritten(const std::string& path) { (void)path; }
    virtual bool present(const std::string& path) const;
    virtual std::string setAside(const std::string& path, int keep) const;
};

// Plain implementation over the standard library, used by both backends.
class StdFileService : public FileService {
public:
    // writable: created when first asked for; legacy may be empty.
    StdFileService(std::string resourceRoot, std::string writable, std::string legacy = "");
    std::string writablePath() const override;
    std::string legacyPath() const override { return m_legacy; }
    std::string resourceRoot() const override { return m_resources; }

private:
    std::string m_resources;
    std::string m_writable;
    std::string m_legacy;
};

}  // namespace engine
