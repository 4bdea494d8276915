#pragma once

#include <string>
#include <system_error>

namespace torva {

// An operating-system lock on a file, held by this process until unlock or
// destruction (and by nobody once the process is gone: no stale lock is
// left by a crash). The file also says who holds it, for the one refused.
// flock on POSIX; LockFileEx on Windows, which network shares honour, on a
// byte far past the text so that the text stays readable.
class FolderLock {
  public:
    FolderLock() = default;
    ~FolderLock() { unlock(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    enum class Outcome { Taken, HeldElsewhere, Failed };
    // Shared: any number of holders, none of them exclusive; the file's text
    // is left as it is.
    enum class Mode { Exclusive, Shared };

    // Takes the lock on path (created when missing) and writes holder in it.
    // Held by another: HeldElsewhere, and heldBy gets what its holder wrote.
    // Failed: the file could not be opened; error says why.
    Outcome lock(const std::string& path, const std::string& holder, std::string& heldBy,
                 std::error_code& error, Mode mode = Mode::Exclusive);
    // A shared lock made exclusive while no one else holds it: true. False:
    // another holder, and the lock is shared again (or, if another took it
    // meanwhile, no longer held).
    bool makeExclusive();
    // Back to shared after makeExclusive.
    void makeShared();
    void unlock();
    bool locked() const { return handle_ != kNone; }

  private:
    static constexpr long long kNone = -1;
    long long handle_ = kNone;  // a descriptor, or a HANDLE's value
};

// The name of the user this process runs as; empty when the system has none.
std::string currentUserName();

}  // namespace torva
