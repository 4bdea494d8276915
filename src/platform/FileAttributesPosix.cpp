/*
 * On POSIX, read-only means the owner's write bit is cleared, and setReadOnly removes or adds only
 * that bit.
 */
#include "platform/FileAttributes.h"

namespace fs = std::filesystem;

namespace torva {

bool isReadOnly(const ExactPath& path) {
    std::error_code ec;
    const auto status = fs::status(toFsPath(path), ec);
    // A missing file or a status error counts as writable.
    return !ec && fs::exists(status) &&
           (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

std::error_code setReadOnly(const std::string& path, bool readOnly) {
    std::error_code ec;
    fs::permissions(toFsPath(resolvePath(path)), fs::perms::owner_write,
                    readOnly ? fs::perm_options::remove : fs::perm_options::add, ec);
    return ec;
}

std::optional<FileTime> modificationTime(const std::string& path) {
    std::error_code ec;
    const auto time = fs::last_write_time(toFsPath(resolvePath(path)), ec);
    if (ec) {
        return std::nullopt;
    }
    // file_clock and system_clock may differ in epoch and tick: to_sys converts between them, and
    // the cast brings the duration to FileTime's.
    return std::chrono::time_point_cast<FileTime::duration>(std::chrono::file_clock::to_sys(time));
}

}  // namespace torva
