/*
 * Windows halves of a replacement. keepPermissions carries the target's archive, hidden, system
 * and not-indexed attributes onto the temporary. copyToTemporary copies a source over the
 * temporary and clears its read-only attribute.
 */
#include <windows.h>

#include "platform/ReplaceNative.h"

namespace torva {
namespace {

std::error_code windowsError() {
    return {static_cast<int>(GetLastError()), std::system_category()};
}

}  // namespace

std::error_code keepPermissions(const ExactPath& target, const std::string& temporary) {
    const DWORD attributes = GetFileAttributesW(toFsPath(target).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return {};
    }
    constexpr DWORD kSettable = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                                FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD kept = attributes & kSettable;
    // FILE_ATTRIBUTE_NORMAL is valid only on its own, so it is used when none of the kept
    // attributes apply.
    if (!SetFileAttributesW(toFsPath(temporary).c_str(),
                            kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL)) {
        return windowsError();
    }
    return {};
}

// CopyFileW keeps the source's times and attributes.
std::error_code copyToTemporary(const ExactPath& source, const std::string& temporary) {
    const std::filesystem::path temp = toFsPath(temporary);
    // FALSE lets the copy overwrite an existing temporary.
    if (!CopyFileW(toFsPath(source).c_str(), temp.c_str(), FALSE)) {
        return windowsError();
    }
    const DWORD attributes = GetFileAttributesW(temp.c_str());
    // A read-only copy is made writable so that, once in place, later replacements do not refuse
    // it as read-only.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
        !SetFileAttributesW(temp.c_str(),
                            attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY))) {
        return windowsError();
    }
    return {};
}

}  // namespace torva
