/*
 * Implements FolderLock with flock on a descriptor kept in handle_. lock opens or creates the file
 * and tries the lock without waiting. On refusal it reads back the holder's text; an exclusive
 * taker empties the file and writes its own text. makeExclusive and makeShared convert the held
 * lock in place, and closing the descriptor ends it.
 */
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>

#include "platform/FileSystem.h"
#include "platform/FolderLock.h"

namespace torva {
namespace {

// pread reads from offset 0 without moving the descriptor. It stops at end of file, on error, or
// once the text passes 4096 bytes, so it returns at most 4608 bytes.
std::string readAll(int fd) {
    std::string text;
    char buffer[512];
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n <= 0 || text.size() > 4096) {
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
}

}  // namespace

FolderLock::Outcome FolderLock::lock(const std::string& path, const std::string& holder,
                                     std::string& heldBy, std::error_code& error, Mode mode) {
    // Any lock this object already holds is released first.
    unlock();
    error.clear();
    const int fd = ::open(toFsPath(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::error_code(errno, std::generic_category());
        return Outcome::Failed;
    }
    if (::flock(fd, (mode == Mode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        const int e = errno;
        // With LOCK_NB, EWOULDBLOCK means another holder; any other errno is a real failure.
        if (e == EWOULDBLOCK) {
            heldBy = readAll(fd);
            ::close(fd);
            return Outcome::HeldElsewhere;
        }
        ::close(fd);
        error = std::error_code(e, std::generic_category());
        return Outcome::Failed;
    }
    // Who holds it; a failure here leaves the lock itself intact.
    if (mode == Mode::Exclusive && ::ftruncate(fd, 0) == 0) {
        (void)!::pwrite(fd, holder.data(), holder.size(), 0);
    }
    handle_ = fd;
    return Outcome::Taken;
}

bool FolderLock::makeExclusive() {
    if (handle_ == kNone) {
        return false;
    }
    const int fd = static_cast<int>(handle_);
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        return true;
    }
    // Back to shared after a refused upgrade; if even that is refused, another took the lock in
    // between and the handle is let go.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        unlock();
    }
    return false;
}

void FolderLock::makeShared() {
    // A refused shared lock drops the handle, as in makeExclusive.
    if (handle_ != kNone && ::flock(static_cast<int>(handle_), LOCK_SH | LOCK_NB) != 0) {
        unlock();
    }
}

void FolderLock::unlock() {
    if (handle_ == kNone) {
        return;
    }
    const int fd = static_cast<int>(handle_);
    ::close(fd);  // releases the lock
    handle_ = kNone;
}

std::string currentUserName() {
    if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_name) {
        return entry->pw_name;
    }
    return {};
}

}  // namespace torva
