#pragma once

#include "platform/FileOps.h"

namespace torva::test {

// Thrown where the process dies.
struct Killed {};

// The process dies at the chosen step, the steps being its flushes,
// renames, writes in place and truncations, counted together from 0: nothing
// after it runs but the unwinding. A write in place dies half done, and the
// file being flushed is closed, as the system closes a dead process's files.
class KillingFileOps : public FileOps {
  public:
    explicit KillingFileOps(int killAt) : killAt_(killAt) {}

    std::error_code sync(int fd) const override;
    std::error_code writeAt(int fd, std::uint64_t offset, std::string_view bytes) const override;
    std::error_code truncate(int fd, std::uint64_t size) const override;
    std::error_code close(int fd) const override;
    std::error_code rename(const std::filesystem::path& from,
                           const std::filesystem::path& to) const override;
    // The file whose flush or write was cut, if nothing closed it while
    // unwinding.
    void closeKilledFile() const;

  private:
    bool dies() const { return steps_++ == killAt_; }
    [[noreturn]] void die(int fd) const;

    int killAt_;
    mutable int steps_ = 0;
    mutable int killedFd_ = -1;
};

}  // namespace torva::test
