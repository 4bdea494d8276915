/*
 * Implements FolderLock on Windows, with handle_ holding the HANDLE's value. The lock covers one
 * byte at offset 2^32 (OffsetHigh 1, that is 4,294,967,296), so the holder's text at the start
 * stays readable by the processes refused. lock opens or creates the hidden file, tries LockFileEx
 * without waiting, and on refusal reads the text back. Changing modes means unlocking the byte and
 * locking it again, so another process can take it in the gap. unlock releases the byte and then
 * closes the handle.
 */
#include <windows.h>
#include <filesystem>

#include "platform/FileSystem.h"
#include "platform/FolderLock.h"

namespace torva {
namespace {

// The byte locked: far past any holder's text, which others read.
constexpr DWORD kLockedOffsetHigh = 1;

// Each ReadFile reads at the OVERLAPPED offset, starting at 0. It stops at end of file, on error,
// or once the text passes 4096 bytes; only Offset advances, which the cap keeps far below 4 GiB.
std::string readAll(HANDLE h) {
    std::string text;
    char buffer[512];
    OVERLAPPED at{};
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(h, buffer, sizeof buffer, &n, &at) || n == 0 || text.size() > 4096) {
            return text;
        }
        text.append(buffer, n);
        at.Offset += n;
    }
}

// Every lock call gets a fresh zeroed OVERLAPPED that points at the locked byte.
OVERLAPPED lockedByte() {
    OVERLAPPED ov{};
    ov.OffsetHigh = kLockedOffsetHigh;
    return ov;
}

}  // namespace

FolderLock::Outcome FolderLock::lock(const std::string& path, const std::string& holder,
                                     std::string& heldBy, std::error_code& error, Mode mode) {
    unlock();
    error.clear();
    // The share flags let other processes open, read and write the file while this handle holds
    // it, which is how a refused process reads the holder's text.
    HANDLE h = CreateFileW(toFsPath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = std::error_code(static_cast<int>(GetLastError()), std::system_category());
        return Outcome::Failed;
    }
    OVERLAPPED ov = lockedByte();
    const DWORD exclusive = mode == Mode::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0;
    if (!LockFileEx(h, exclusive | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov)) {
        const DWORD e = GetLastError();
        // Both codes are taken to mean that another process holds the byte.
        if (e == ERROR_LOCK_VIOLATION || e == ERROR_IO_PENDING) {
            heldBy = readAll(h);
            CloseHandle(h);
            return Outcome::HeldElsewhere;
        }
        CloseHandle(h);
        error = std::error_code(static_cast<int>(e), std::system_category());
        return Outcome::Failed;
    }
    // Who holds it; a failure here leaves the lock itself intact.
    LARGE_INTEGER zero{};
    // Truncating at position 0 empties the file before the holder's text is written; the locked
    // byte lies past the end, which LockFileEx allows.
    if (mode == Mode::Exclusive && SetFilePointerEx(h, zero, nullptr, FILE_BEGIN) &&
        SetEndOfFile(h)) {
        DWORD written = 0;
        (void)WriteFile(h, holder.data(), static_cast<DWORD>(holder.size()), &written, nullptr);
    }
    handle_ = reinterpret_cast<long long>(h);
    return Outcome::Taken;
}

// Windows converts no lock: the shared one is let go and the other taken.
bool FolderLock::makeExclusive() {
    if (handle_ == kNone) {
        return false;
    }
    HANDLE h = reinterpret_cast<HANDLE>(handle_);
    OVERLAPPED ov = lockedByte();
    (void)UnlockFileEx(h, 0, 1, 0, &ov);
    ov = lockedByte();
    // The byte was unlocked just above, so another process may have taken it in between.
    if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov)) {
        return true;
    }
    ov = lockedByte();
    // The shared lock is taken back; if that fails too, the handle is closed and the lock is no
    // longer held.
    if (!LockFileEx(h, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov)) {
        CloseHandle(h);
        handle_ = kNone;
    }
    return false;
}

void FolderLock::makeShared() {
    if (handle_ == kNone) {
        return;
    }
    HANDLE h = reinterpret_cast<HANDLE>(handle_);
    OVERLAPPED ov = lockedByte();
    (void)UnlockFileEx(h, 0, 1, 0, &ov);
    ov = lockedByte();
    // Another process may have taken the byte exclusively in the gap, and then the handle is
    // dropped.
    if (!LockFileEx(h, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov)) {
        CloseHandle(h);
        handle_ = kNone;
    }
}

void FolderLock::unlock() {
    if (handle_ == kNone) {
        return;
    }
    HANDLE h = reinterpret_cast<HANDLE>(handle_);
    OVERLAPPED ov = lockedByte();
    (void)UnlockFileEx(h, 0, 1, 0, &ov);
    CloseHandle(h);
    handle_ = kNone;
}

std::string currentUserName() {
    wchar_t name[257];
    DWORD size = 257;
    if (!GetUserNameW(name, &size) || size == 0) {
        return {};
    }
    // On success, size counts the terminating null, so size - 1 characters are converted.
    return fromFsPath(std::filesystem::path(std::wstring(name, size - 1)));
}

}  // namespace torva
