/*
 * On Windows, read-only is the FILE_ATTRIBUTE_READONLY flag, read and set through the Win32
 * attribute calls, and the modification time comes from the last-write FILETIME.
 */
#include <windows.h>

#include "platform/FileAttributes.h"

namespace torva {

bool isReadOnly(const ExactPath& path) {
    const DWORD attributes = GetFileAttributesW(toFsPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

std::error_code setReadOnly(const std::string& path, bool readOnly) {
    const std::filesystem::path p = toFsPath(resolvePath(path));
    DWORD attributes = GetFileAttributesW(p.c_str());
    // The other attribute bits are read first and kept, so only the read-only bit changes. A
    // failed read or a failed set returns the system error.
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        !SetFileAttributesW(
            p.c_str(), readOnly ? (attributes | FILE_ATTRIBUTE_READONLY)
                                : (attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY)))) {
        return {static_cast<int>(GetLastError()), std::system_category()};
    }
    return {};
}

std::optional<FileTime> modificationTime(const std::string& path) {
    // The file API's own time, to 100 ns: the C runtime's stat keeps whole seconds.
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(toFsPath(resolvePath(path)).c_str(), GetFileExInfoStandard, &data)) {
        return std::nullopt;
    }
    // As its name says, the constant moves FILETIME's 100 ns ticks from their 1601 start to
    // system_clock's 1970 epoch. The result is then converted to FileTime's duration.
    constexpr long long kTicksFrom1601To1970 = 116444736000000000LL;
    // The two 32-bit halves join into one 64-bit tick count.
    const long long ticks = (static_cast<long long>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                            data.ftLastWriteTime.dwLowDateTime;
    using Ticks = std::chrono::duration<long long, std::ratio<1, 10000000>>;
    return FileTime(
        std::chrono::duration_cast<FileTime::duration>(Ticks(ticks - kTicksFrom1601To1970)));
}

}  // namespace torva
