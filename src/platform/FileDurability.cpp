/*
 * Opens each file or folder with openToSync and passes the descriptor to the given FileOps to be
 * synced and closed, so a test's FileOps can fail either step.
 */
#include "platform/FileDurability.h"

#include "platform/LowLevelFile.h"

namespace torva {

std::error_code flushFile(const std::string& path, const FileOps& ops) {
    std::error_code ec;
    const int fd = openToSync(path, ec);
    if (fd < 0) {
        return ec;
    }
    ec = ops.sync(fd);
    // The descriptor is closed even when the sync fails; a close error is reported only if the
    // sync succeeded.
    if (const std::error_code closed = ops.close(fd); closed && !ec) {
        ec = closed;
    }
    return ec;
}

std::vector<std::error_code> flushFiles(const std::vector<std::string>& paths, const FileOps& ops) {
    std::vector<std::error_code> results;
    results.reserve(paths.size());
    for (const std::string& path : paths) {
        results.push_back(flushFile(path, ops));
    }
    return results;
}

std::error_code flushDirectory([[maybe_unused]] const std::string& path,
                               [[maybe_unused]] const FileOps& ops) {
#ifdef _WIN32
    return {};
#else
    return flushFile(path, ops);
#endif
}

}  // namespace torva
