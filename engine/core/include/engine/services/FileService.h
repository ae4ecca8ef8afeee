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
//   readPlainFile(path, out, maxBytes)  as readFile, but a link at path is refused, never followed
//   replaceFile(path, data, size, failure)  all or nothing: the bytes go to a new temporary file beside
//                          path, flushed to the disk, then renamed over path (see below); false, with
//                          the failed step and errno in failure, when any step fails
//   removeTemporaries(dir) delete the temporary files that replaceFile left in dir in a process that
//                          has died (a killed run); the number deleted
//   setFaultHook(hook)     for tests: hook(step, path) is asked before each change replaceFile and
//                          setAside make to the disk; when it answers false that step fails (EIO)
//
// replaceFile creates its temporary file "<name>.tmp-<pid>-<n>-<random>" exclusively
// (O_CREAT | O_EXCL | O_NOFOLLOW, mode 0600) in the folder of path, so whatever lies at
// an earlier or predicted temporary name - a link, a folder, a file - is never opened
// nor written through. Whatever is at path and is not a plain file (a link, a folder)
// is set aside like a damaged file (the newest kKeptAside copies) rather than written
// through or left to block the save; the new file never follows a link. The rename
// and the folder are flushed too, so that a finished save survives a power cut.

#include <cstddef>
#include <cstdint>
#include <functional>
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

    struct _tWriteFailure {
        const char* step = "";  // "create", "write", "flush", "close", "set aside", "rename"
        int error = 0;          // errno of the failed step
    };
    static constexpr int kKeptAside = 3;
    virtual bool readPlainFile(const std::string& path, std::vector<uint8_t>& out,
                               uint64_t maxBytes = kNoLimit) const;
    virtual bool replaceFile(const std::string& path, const void* data, size_t size,
                             _tWriteFailure* failure = nullptr);
    virtual int removeTemporaries(const std::string& dir);

    using FaultHook = std::function<bool(const char* step, const std::string& path)>;
    void setFaultHook(FaultHook hook) { m_faultHook = std::move(hook); }

protected:
    // True when the step may go on (no hook, or the hook allows it).
    bool stepAllowed(const char* step, const std::string& path) const;

private:
    FaultHook m_faultHook;
};

// Plain implementation over the standard library, used by both backends.
class StdFileService : public FileService {
public:
    // writable: created when first asked for and made private to its owner (0700);
    // legacy may be empty.
    StdFileService(std::string resourceRoot, std::string writable, std::string legacy = "");
    std::string writablePath() const override;
    std::string legacyPath() const override { return m_legacy; }
    std::string resourceRoot() const override { return m_resources; }

private:
    std::string m_resources;
    std::string m_writable;
    std::string m_legacy;
    mutable bool m_madePrivate = false;
};

}  // namespace engine
