/*
 * Wraps each FileOps call so that chosen calls fail the way a full or failing disk makes them
 * fail, appending each call's letter to calls_ before anything else. Plain and positioned writes
 * share one byte budget through allowed(), while truncates, positioned writes, syncs, closes and
 * renames each keep their own counter, advanced on every call, and fail when that count is in
 * their set. Where the real call still matters, it is made first, and the failure is reported
 * after it.
 */
#include "support/FailingFileOps.h"

namespace torva::test {

// Trims the bytes to what still fits under writesFailAfter, then counts them in written_. With a
// limit of 10, 8 bytes already written and 5 asked for, 2 pass and written_ becomes 10, so every
// later write passes 0.
std::string_view FailingFileOps::allowed(std::string_view bytes) const {
    if (writesFailAfter && written_ + bytes.size() > *writesFailAfter) {
        bytes = bytes.substr(0, *writesFailAfter - written_);
    }
    written_ += bytes.size();
    return bytes;
}

std::error_code FailingFileOps::write(int fd, std::string_view bytes) const {
    calls_ += 'w';
    const std::string_view part = allowed(bytes);
    // The trimmed part really reaches the file, leaving what a full disk would have accepted, and
    // the shortfall is then reported as no_space_on_device.
    if (const std::error_code ec = FileOps::write(fd, part)) {
        return ec;
    }
    return part.size() == bytes.size() ? std::error_code{}
                                       : std::make_error_code(std::errc::no_space_on_device);
}

std::error_code FailingFileOps::writeAt(int fd, std::uint64_t offset,
                                        std::string_view bytes) const {
    calls_ += 'p';
    std::string_view part = allowed(bytes);
    // Positioned writes are counted apart from the byte budget; a chosen one writes half of what
    // the budget let through, for example 9 bytes become 4.
    if (failingWritesAt.count(writesAt_++) != 0) {
        part = part.substr(0, part.size() / 2);
    }
    if (const std::error_code ec = FileOps::writeAt(fd, offset, part)) {
        return ec;
    }
    return part.size() == bytes.size() ? std::error_code{}
                                       : std::make_error_code(std::errc::no_space_on_device);
}

std::error_code FailingFileOps::truncate(int fd, std::uint64_t size) const {
    calls_ += 't';
    // The counter advances whether or not the call fails, so each index in the set names the nth
    // truncate overall.
    if (failingTruncates.count(truncates_++) != 0) {
        return std::make_error_code(std::errc::io_error);
    }
    return FileOps::truncate(fd, size);
}

std::error_code FailingFileOps::sync(int fd) const {
    calls_ += 's';
    if (failingSyncs.count(syncs_++) != 0) {
        return std::make_error_code(std::errc::io_error);
    }
    return FileOps::sync(fd);
}

std::error_code FailingFileOps::close(int fd) const {
    calls_ += 'c';
    const std::error_code ec = FileOps::close(fd);  // the descriptor goes either way
    // A chosen close reports io_error even when the real close succeeded, replacing its result.
    if (failingCloses.count(closes_++) != 0) {
        return std::make_error_code(std::errc::io_error);
    }
    return ec;
}

std::error_code FailingFileOps::rename(const std::filesystem::path& from,
                                       const std::filesystem::path& to) const {
    calls_ += 'r';
    // A chosen rename touches neither path.
    if (failingRenames.count(renames_++) != 0) {
        return std::make_error_code(std::errc::permission_denied);
    }
    return FileOps::rename(from, to);
}

}  // namespace torva::test
