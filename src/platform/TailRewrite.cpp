/*
 * Replaces a file's bytes from an offset to its end, keeping the old bytes in a journal beside the
 * file so an interrupted rewrite can be undone. rewriteTail first checks that the file is writable
 * and has the expected size. It copies the old tail into the journal and forces the journal and
 * its folder entry to disk, then writes the new tail and removes the journal. undoTailRewrite, run
 * later, finds a leftover journal, puts the old tail back when the journal parses whole, and
 * removes the journal. Both find the journal through tailJournalPathFor.
 */
#include "platform/TailRewrite.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "platform/FileAttributes.h"
#include "platform/FileContents.h"
#include "platform/FileDurability.h"
#include "platform/FileNames.h"
#include "platform/FileReplace.h"
#include "platform/LowLevelFile.h"

namespace fs = std::filesystem;

namespace torva {
namespace {

// "torva-undo <from> <old size> <checksum of the old bytes, hex>\n" and the
// old bytes from `from` to the old end.
constexpr std::string_view kMagic = "torva-undo ";

// from is where the tail starts, oldSize is the file size before the rewrite, and oldTail holds
// the oldSize - from bytes between them.
struct Journal {
    std::uint64_t from = 0;
    std::uint64_t oldSize = 0;
    std::string oldTail;
};

std::uint64_t checksum(std::string_view bytes) {
    // The checksum lets parseJournal reject a journal whose old bytes were only partly written.
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (const char c : bytes) {
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return h;
}

std::string journalText(const Journal& j) {
    char sum[17];
    // 16 zero-padded hex digits and the terminator fill the 17 chars; from 10, old size 14 and
    // tail "abcd" give "torva-undo 10 14 " followed by the digits, "\n" and "abcd".
    std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(checksum(j.oldTail)));
    return std::string(kMagic) + std::to_string(j.from) + ' ' + std::to_string(j.oldSize) + ' ' +
           sum + '\n' + j.oldTail;
}

// Parses digits up to the separator and consumes both. It fails on no digits, overflow, end of
// text or a different next character; "10 14 ..." in base 10 with ' ' gives 10 and leaves "14
// ...".
bool readNumber(std::string_view& text, std::uint64_t& value, int base, char end) {
    const auto [next, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc() || next == text.data() + text.size() || *next != end) {
        return false;
    }
    text.remove_prefix(static_cast<std::size_t>(next - text.data()) + 1);
    return true;
}

// A journal complete and whole, or nothing.
std::optional<Journal> parseJournal(std::string_view text) {
    Journal j;
    std::uint64_t sum = 0;
    if (!text.starts_with(kMagic)) {
        return std::nullopt;
    }
    text.remove_prefix(kMagic.size());
    // from > oldSize is tested before the subtraction so it cannot wrap; with from 10 and oldSize
    // 14 exactly 4 bytes must follow the header.
    if (!readNumber(text, j.from, 10, ' ') || !readNumber(text, j.oldSize, 10, ' ') ||
        !readNumber(text, sum, 16, '\n') || j.from > j.oldSize ||
        text.size() != j.oldSize - j.from || checksum(text) != sum) {
        return std::nullopt;
    }
    j.oldTail.assign(text);
    return j;
}

std::error_code readRange(const std::string& path, std::uint64_t from, std::uint64_t size,
                          std::string& bytes) {
    std::ifstream in(toFsPath(path), std::ios::binary);
    // The buffer is sized first, so a file shorter than from + size fails the read and gives
    // io_error.
    bytes.assign(static_cast<std::size_t>(size), '\0');
    if (!in.seekg(static_cast<std::streamoff>(from)) ||
        !in.read(bytes.data(), static_cast<std::streamsize>(size))) {
        return std::make_error_code(std::errc::io_error);
    }
    return {};
}

// The folder a flush of its entries goes to ("." for a bare name).
std::string folderOf(const std::string& path) {
    // A bare name has an empty parent.
    const fs::path parent = toFsPath(path).parent_path();
    return parent.empty() ? std::string(".") : fromFsPath(parent);
}

// The new journal, forced to the disk with its folder entry; removed again
// when that fails.
std::error_code writeJournal(const std::string& journal, const Journal& j, const FileOps& ops) {
    std::error_code ec;
    // The first error of write, sync and close is kept; the folder flush then makes the journal's
    // entry itself durable before the file changes.
    const int fd = createFile(journal, ec);
    if (fd < 0) {
        return ec;
    }
    ec = ops.write(fd, journalText(j));
    if (!ec) {
        ec = ops.sync(fd);
    }
    if (const std::error_code closed = ops.close(fd); closed && !ec) {
        ec = closed;
    }
    if (!ec) {
        ec = flushDirectory(folderOf(journal), ops);
    }
    if (ec) {
        (void)removeFile(journal);
    }
    return ec;
}

// The file's bytes from `from` on become tail, forced to the disk.
std::error_code changeTail(const std::string& path, std::uint64_t from, std::string_view tail,
                           const FileOps& ops) {
    std::error_code ec;
    const int fd = openToChange(path, ec);
    if (fd < 0) {
        return ec;
    }
    // The truncate makes a shorter tail cut the file: from 10, an old size of 14 and tail "xy"
    // leave 12 bytes.
    ec = ops.writeAt(fd, from, tail);
    if (!ec) {
        ec = ops.truncate(fd, from + tail.size());
    }
    if (!ec) {
        ec = ops.sync(fd);
    }
    if (const std::error_code closed = ops.close(fd); closed && !ec) {
        ec = closed;
    }
    return ec;
}

std::error_code removeJournal(const std::string& journal, const FileOps& ops) {
    if (const std::error_code ec = removeFile(journal)) {
        return ec;
    }
    // The folder is flushed so the removal itself reaches the disk.
    return flushDirectory(folderOf(journal), ops);
}

}  // namespace

std::string tailJournalPathFor(const std::string& path) {
    const fs::path p = toFsPath(path);
    // "dir/data.txt" gives "dir/~data.txt.undo".
    return fromFsPath(p.parent_path() / toFsPath("~" + fromFsPath(p.filename()) + ".undo"));
}

std::error_code rewriteTail(const std::string& path, std::uint64_t expectedSize, std::uint64_t from,
                            std::string_view tail, const FileOps& ops) {
    if (const std::error_code ec = refuseReadOnly(resolveExact(path))) {
        return ec;
    }
    // A missing file or a size other than expectedSize means the file changed since the caller
    // measured it, which gives try-again.
    if (from > expectedSize || fileSize(path) != expectedSize) {
        return std::make_error_code(std::errc::resource_unavailable_try_again);
    }
    if (expectedSize - from > kMaxReplacedTail) {
        return std::make_error_code(std::errc::file_too_large);
    }
    const std::string journal = tailJournalPathFor(path);
    Journal j{from, expectedSize, {}};
    // The journal must be whole on disk before changeTail touches the file, so that a crash at any
    // later point leaves the old bytes recoverable.
    std::error_code ec = readRange(path, from, expectedSize - from, j.oldTail);
    if (!ec) {
        ec = writeJournal(journal, j, ops);
    }
    if (ec) {
        return ec;
    }
    ec = changeTail(path, from, tail, ops);
    if (ec) {
        // The old bytes back, or the journal kept for the next sweep.
        if (!changeTail(path, from, j.oldTail, ops)) {
            (void)removeJournal(journal, ops);
        }
        return ec;
    }
    return removeJournal(journal, ops);
}

std::error_code undoTailRewrite(const std::string& path, const FileOps& ops) {
    const std::string journal = tailJournalPathFor(path);
    // No journal means no rewrite was interrupted.
    if (!isRegularFile(journal)) {
        return {};
    }
    const std::optional<std::uintmax_t> size = fileSize(journal);
    // The 128 extra bytes cover the header line, which is at most 70 bytes: 11 for the magic, 20
    // for each number, 16 hex digits and three separators.
    if (!size || *size > kMaxReplacedTail + 128) {
        return std::make_error_code(std::errc::file_too_large);
    }
    std::string text;
    if (const std::error_code ec = readFileBytes(journal, text)) {
        return ec;
    }
    const std::optional<Journal> j = parseJournal(text);
    // An unparsed journal is removed without touching the file, since rewriteTail changes the file
    // only after the journal was written and synced; it is also removed when the target is gone.
    if (j && isRegularFile(path)) {
        if (const std::error_code ec = changeTail(path, j->from, j->oldTail, ops)) {
            return ec;
        }
    }
    return removeJournal(journal, ops);
}

}  // namespace torva
