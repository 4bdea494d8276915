#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/FileNames.h"
#include "platform/FileOps.h"

// Files replaced whole: written beside their place and renamed into it, so
// a failed write never leaves a truncated file; copies, moves and removals.
// A name that differs only in case from an existing entry replaces it, as
// on Windows. Each change that can fail part way takes the FileOps it uses.
namespace torva {

// The name of the temporary file that an atomic write of path uses.
std::string temporaryPathFor(const std::string& path);

// Writes the bytes to a temporary file beside path, forces it to the disk and
// renames it into place. A file replaced keeps its permissions (POSIX) or
// attributes (Windows).
std::error_code writeFileAtomic(const std::string& path, std::string_view bytes,
                                const FileOps& ops = systemFileOps());

// The two halves of writeFileAtomic, for callers that report them apart:
// the bytes go to the temporary file beside path, which then replaces path.
// Either half removes the temporary file when it fails.
std::error_code writeTemporaryFile(const std::string& path, std::string_view bytes,
                                   std::string& temporary, const FileOps& ops = systemFileOps());
// The same with the bytes given in pieces, written one after the other.
std::error_code writeTemporaryFile(const std::string& path,
                                   std::span<const std::string_view> pieces, std::string& temporary,
                                   const FileOps& ops = systemFileOps());
std::error_code replaceWithTemporary(const std::string& temporary, const std::string& path,
                                     const FileOps& ops = systemFileOps());

// A temporary file beside path (the one writeTemporaryFile uses), written in
// pieces, for contents too large to hold whole. finish() forces it to disk and
// closes it; replaceWithTemporary(temporary(), path) then puts it in place.
// The temporary file is removed when a write or finish() fails, and by the
// destructor unless finish() succeeded.
class TemporaryFileWriter {
  public:
    explicit TemporaryFileWriter(const std::string& path, const FileOps& ops = systemFileOps());
    ~TemporaryFileWriter();
    TemporaryFileWriter(const TemporaryFileWriter&) = delete;
    TemporaryFileWriter& operator=(const TemporaryFileWriter&) = delete;

    // Why the file could not be created, or the first write that failed.
    std::error_code error() const { return error_; }
    std::error_code write(std::string_view bytes);
    std::error_code finish();
    const std::string& temporary() const { return temporary_; }

  private:
    std::error_code drain();
    std::error_code put(std::string_view bytes);
    void discard();

    const FileOps& ops_;
    std::string temporary_;
    int fd_ = -1;
    std::string buffer_;  // small writes, gathered
    std::uint64_t written_ = 0;
    std::uint64_t writebackFrom_ = 0;  // where the system was last told to start writing
    std::error_code error_;
    bool finished_ = false;
};

// Copies with replacement, keeping the source's modification time. The target
// is replaced only once the copy is complete.
std::error_code copyFileKeepTime(const std::string& from, const std::string& to,
                                 const FileOps& ops = systemFileOps());
std::error_code copyFileKeepTime(const ExactPath& from, const ExactPath& to,
                                 const FileOps& ops = systemFileOps());

// Copies to a name that is not in use, keeping the source's modification
// time, and forces the copy to the disk; a failed copy is removed.
std::error_code copyFileForced(const std::string& from, const std::string& to,
                               const FileOps& ops = systemFileOps());

// Renames with replacement.
std::error_code moveFileReplace(const std::string& from, const std::string& to,
                                const FileOps& ops = systemFileOps());
std::error_code moveFileReplace(const ExactPath& from, const ExactPath& to,
                                const FileOps& ops = systemFileOps());

// Removes a file; a missing file is not an error.
std::error_code removeFile(const std::string& path);
// The same for many files, one after the other; each one's result in order.
std::vector<std::error_code> removeFiles(const std::vector<std::string>& paths);

std::error_code makeDirectory(const std::string& path);

}  // namespace torva
