/*
 * Attribute helpers shared by both platforms, built on each platform's own isReadOnly. The string
 * overloads resolve the path without regard to case first.
 */
#include "platform/FileAttributes.h"

namespace torva {

bool isReadOnly(const std::string& path) {
    return isReadOnly(resolveExact(path));
}

std::error_code refuseReadOnly(const ExactPath& path) {
    std::error_code ec;
    // An empty path, or one that is not a regular file (a missing one included), is never refused.
    if (!path.str().empty() && std::filesystem::is_regular_file(toFsPath(path), ec) &&
        isReadOnly(path)) {
        return std::make_error_code(std::errc::permission_denied);
    }
    return {};
}

std::optional<std::uintmax_t> fileSize(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(toFsPath(resolvePath(path)), ec);
    if (ec) {
        return std::nullopt;
    }
    return size;
}

}  // namespace torva
