/*
 * POSIX versions of the low-level file helpers and of FileOps' default calls. Files are opened
 * with close-on-exec. write, writeAt and truncate retry after EINTR, and the writes loop until
 * every byte is written. Errors come back as error codes built from errno.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileOps.h"
#include "platform/LowLevelFile.h"

namespace torva {

std::error_code errnoError() {
    // An errno of zero would give a code that reads as success, so EIO is returned then.
    return {errno ? errno : EIO, std::generic_category()};
}

std::FILE* openStream(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

int createFile(const std::string& path, std::error_code& ec) {
    // O_TRUNC empties an existing file; the mode 0666 is further narrowed by the process umask.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    ec = fd < 0 ? errnoError() : std::error_code{};
    return fd;
}

int openToChange(const std::string& path, std::error_code& ec) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ec = fd < 0 ? errnoError() : std::error_code{};
    return fd;
}

int openToSync(const std::string& path, std::error_code& ec) {
    // Read-only access is enough for fdatasync, and it lets a folder be opened for syncing too.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ec = fd < 0 ? errnoError() : std::error_code{};
    return fd;
}

std::error_code FileOps::write(int fd, std::string_view bytes) const {
    const char* data = bytes.data();
    std::size_t size = bytes.size();
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A write that moves zero bytes with more still to go is reported as no space, so the loop
        // cannot spin forever.
        if (n <= 0) {
            return n == 0 ? std::make_error_code(std::errc::no_space_on_device) : errnoError();
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return {};
}

std::error_code FileOps::writeAt(int fd, std::uint64_t offset, std::string_view bytes) const {
    const char* data = bytes.data();
    std::size_t size = bytes.size();
    while (size > 0) {
        // pwrite leaves the file offset alone, so offset is moved on by hand for the rest of the
        // bytes.
        const ssize_t n = ::pwrite(fd, data, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n == 0 ? std::make_error_code(std::errc::no_space_on_device) : errnoError();
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return {};
}

std::error_code FileOps::truncate(int fd, std::uint64_t size) const {
    while (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        if (errno != EINTR) {
            return errnoError();
        }
    }
    return {};
}

// The file on its own, never the whole disk: another program's writes are
// not waited for.
std::error_code FileOps::sync(int fd) const {
    return ::fdatasync(fd) == 0 ? std::error_code{} : errnoError();
}

// Only Linux has sync_file_range. Its result is ignored because the call is only a hint.
void FileOps::startWriteback([[maybe_unused]] int fd, [[maybe_unused]] std::uint64_t offset,
                             [[maybe_unused]] std::uint64_t length) const {
#ifdef __linux__
    (void)::sync_file_range(fd, static_cast<off_t>(offset), static_cast<off_t>(length),
                            SYNC_FILE_RANGE_WRITE);
#endif
}

std::error_code FileOps::close(int fd) const {
    return ::close(fd) == 0 ? std::error_code{} : errnoError();
}

std::error_code FileOps::rename(const std::filesystem::path& from,
                                const std::filesystem::path& to) const {
    std::error_code ec;
    // As with POSIX rename, an existing file at to is replaced.
    std::filesystem::rename(from, to, ec);
    return ec;
}

}  // namespace torva
