/*
 * Windows versions of the low-level file helpers and of FileOps' default calls, working on the C
 * runtime's descriptors. Paths are turned into wide paths before opening, and files are opened in
 * binary mode without being inherited. A descriptor opened for changing wraps a Win32 handle made
 * with full sharing, so others can still use the file. Errors from Win32 calls use the system
 * category, and those from the C runtime use errno.
 */
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "platform/FileNames.h"
#include "platform/FileOps.h"
#include "platform/LowLevelFile.h"

namespace torva {
namespace {

std::error_code windowsError() {
    return {static_cast<int>(GetLastError()), std::system_category()};
}

}  // namespace

std::error_code errnoError() {
    return {errno ? errno : EIO, std::generic_category()};
}

std::FILE* openStream(const std::string& path, const char* mode) {
    // The mode is plain ASCII, so widening each char is enough for _wfopen.
    const std::wstring wmode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(toFsPath(path).c_str(), wmode.c_str());
}

int createFile(const std::string& path, std::error_code& ec) {
    const int fd =
        _wopen(toFsPath(path).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
               _S_IREAD | _S_IWRITE);
    ec = fd < 0 ? errnoError() : std::error_code{};
    return fd;
}

// Opened for writing, as flushing needs, and shared with every other user.
int openToSync(const std::string& path, std::error_code& ec) {
    return openToChange(path, ec);
}

int openToChange(const std::string& path, std::error_code& ec) {
    // OPEN_EXISTING makes a missing file fail instead of being created.
    const HANDLE h = CreateFileW(toFsPath(path).c_str(), GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        ec = windowsError();
        return -1;
    }
    // Once the handle becomes a descriptor, closing the descriptor closes it too. If the wrapping
    // fails, the handle has to be closed here.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        ec = errnoError();
        CloseHandle(h);
        return -1;
    }
    ec.clear();
    return fd;
}

std::error_code FileOps::write(int fd, std::string_view bytes) const {
    const char* data = bytes.data();
    std::size_t size = bytes.size();
    while (size > 0) {
        // _write takes an unsigned count, so each call passes at most 1 << 30 bytes; 3 GiB
        // therefore takes at least three calls.
        const unsigned chunk = size > 1u << 30 ? 1u << 30 : static_cast<unsigned>(size);
        const int n = _write(fd, data, chunk);
        if (n <= 0) {
            return n == 0 ? std::make_error_code(std::errc::no_space_on_device) : errnoError();
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return {};
}

std::error_code FileOps::writeAt(int fd, std::uint64_t offset, std::string_view bytes) const {
    // The C runtime has no positioned write: the descriptor is moved to offset and then written,
    // which leaves its position after the written bytes.
    if (_lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) < 0) {
        return errnoError();
    }
    return write(fd, bytes);
}

std::error_code FileOps::truncate(int fd, std::uint64_t size) const {
    // _chsize_s returns the errno value itself rather than setting errno.
    const errno_t e = _chsize_s(fd, static_cast<__int64>(size));
    return e == 0 ? std::error_code{} : std::error_code{e, std::generic_category()};
}

std::error_code FileOps::sync(int fd) const {
    const auto h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    // The descriptor is turned back into its handle so that FlushFileBuffers can wait for the data
    // to reach the disk.
    return h != INVALID_HANDLE_VALUE && FlushFileBuffers(h) ? std::error_code{} : windowsError();
}

// Windows writes a file's cached pages on its own; FlushFileBuffers waits.
void FileOps::startWriteback(int, std::uint64_t, std::uint64_t) const {}

std::error_code FileOps::close(int fd) const {
    return _close(fd) == 0 ? std::error_code{} : errnoError();
}

std::error_code FileOps::rename(const std::filesystem::path& from,
                                const std::filesystem::path& to) const {
    // MOVEFILE_REPLACE_EXISTING overwrites to, and MOVEFILE_WRITE_THROUGH makes the call return
    // only once the move has been written to disk.
    if (!MoveFileExW(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return windowsError();
    }
    return {};
}

}  // namespace torva
