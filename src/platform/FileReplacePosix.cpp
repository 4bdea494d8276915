/*
 * POSIX halves of a replacement. keepPermissions gives the temporary the target's mode and, where
 * allowed, its owner and group. copyToTemporary copies the source, keeps the copy owner-writable
 * and gives it the source's modification time.
 */
#include <sys/stat.h>
#include <unistd.h>

#include "platform/LowLevelFile.h"
#include "platform/ReplaceNative.h"

namespace fs = std::filesystem;

namespace torva {

std::error_code keepPermissions(const ExactPath& target, const std::string& temporary) {
    struct stat st {};
    // No target to stat, as for a new file, means nothing to keep.
    if (::stat(target.str().c_str(), &st) != 0) {
        return {};
    }
    // Best effort: only a privileged process may give a file away.
    if (::chown(temporary.c_str(), st.st_uid, st.st_gid) != 0) {
        [[maybe_unused]] const int ignored =
            ::chown(temporary.c_str(), static_cast<uid_t>(-1), st.st_gid);
    }
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type bits.
    if (::chmod(temporary.c_str(), st.st_mode & 07777) != 0) {
        return errnoError();
    }
    return {};
}

std::error_code copyToTemporary(const ExactPath& source, const std::string& temporary) {
    const fs::path from = toFsPath(source);
    const fs::path temp = toFsPath(temporary);
    std::error_code ec;
    fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec);
    if (!ec) {
        fs::permissions(temp, fs::perms::owner_write, fs::perm_options::add, ec);
    }
    if (!ec) {
        const auto time = fs::last_write_time(from, ec);
        if (!ec) {
            fs::last_write_time(temp, time, ec);
        }
    }
    return ec;
}

}  // namespace torva
