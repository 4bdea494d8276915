/*
 * Simulates a process killed at step killAt_, where sync, writeAt, truncate and rename each
 * advance the one shared counter through dies() and throw Killed at that step. die records the
 * descriptor so that closeKilledFile can close it after unwinding, unless close got to it first.
 */
#include "support/KillingFileOps.h"

namespace torva::test {

void KillingFileOps::die(int fd) const {
    killedFd_ = fd;
    throw Killed{};
}

std::error_code KillingFileOps::sync(int fd) const {
    if (dies()) {
        die(fd);
    }
    return FileOps::sync(fd);
}

std::error_code KillingFileOps::writeAt(int fd, std::uint64_t offset,
                                        std::string_view bytes) const {
    if (dies()) {
        (void)FileOps::writeAt(fd, offset, bytes.substr(0, bytes.size() / 2));
        die(fd);
    }
    return FileOps::writeAt(fd, offset, bytes);
}

std::error_code KillingFileOps::truncate(int fd, std::uint64_t size) const {
    if (dies()) {
        die(fd);
    }
    return FileOps::truncate(fd, size);
}

std::error_code KillingFileOps::close(int fd) const {
    // Forgetting the descriptor here keeps closeKilledFile from closing it a second time.
    if (fd == killedFd_) {
        killedFd_ = -1;
    }
    return FileOps::close(fd);
}

std::error_code KillingFileOps::rename(const std::filesystem::path& from,
                                       const std::filesystem::path& to) const {
    // Rename holds no descriptor, so killedFd_ stays as it was.
    if (dies()) {
        throw Killed{};
    }
    return FileOps::rename(from, to);
}

void KillingFileOps::closeKilledFile() const {
    if (killedFd_ >= 0) {
        (void)FileOps::close(killedFd_);
        killedFd_ = -1;
    }
}

}  // namespace torva::test
