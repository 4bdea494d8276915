/*
 * Replaces files whole through a FileOps. The bytes go to a temporary "~name.tmp" beside the
 * exactly resolved target and are forced to disk. Read-only targets are then refused, the target's
 * permissions are copied onto the temporary, and the temporary is renamed over the target.
 * TemporaryFileWriter gathers small writes in a buffer, writes large ones straight through and
 * asks for writeback every 8 MiB, so finish() mostly waits for the tail. writeTemporaryFile drives
 * the writer and replaceWithTemporary completes the swap. Copies and moves use the same read-only
 * check and the FileOps rename, and a failure removes the temporary that was made.
 */
#include "platform/FileReplace.h"

#include "platform/FileAttributes.h"
#include "platform/FileDurability.h"
#include "platform/LowLevelFile.h"
#include "platform/ReplaceNative.h"

namespace fs = std::filesystem;

namespace torva {

// Example: "/data/a.txt" gives "/data/~a.txt.tmp". A bare "a.txt" has an empty parent, so the
// result is "~a.txt.tmp" in the current directory. Keeping the temporary in the target's directory
// keeps the later rename within that directory.
std::string temporaryPathFor(const std::string& path) {
    const fs::path p = toFsPath(path);
    return fromFsPath(p.parent_path() / toFsPath("~" + fromFsPath(p.filename()) + ".tmp"));
}

std::error_code writeTemporaryFile(const std::string& path, std::string_view bytes,
                                   std::string& temporary, const FileOps& ops) {
    // A single buffer becomes a one-element span, so both overloads share one write path.
    return writeTemporaryFile(path, std::span<const std::string_view>(&bytes, 1), temporary, ops);
}

std::error_code writeTemporaryFile(const std::string& path,
                                   std::span<const std::string_view> pieces, std::string& temporary,
                                   const FileOps& ops) {
    // The writer's destructor removes the temporary unless finish() succeeded, so each early
    // return below leaves no file behind.
    TemporaryFileWriter writer(path, ops);
    temporary = writer.temporary();
    for (const std::string_view bytes : pieces) {
        if (auto ec = writer.write(bytes)) {
            return ec;
        }
    }
    return writer.finish();
}

std::error_code replaceWithTemporary(const std::string& temporary, const std::string& path,
                                     const FileOps& ops) {
    // Permissions are applied before the rename so the file appears in place already carrying the
    // old mode. Any failed step removes the temporary and leaves the target untouched.
    const ExactPath target = resolveExact(path);
    std::error_code ec = refuseReadOnly(target);
    if (!ec) {
        ec = keepPermissions(target, temporary);
    }
    if (!ec) {
        ec = ops.rename(toFsPath(temporary), toFsPath(target));
    }
    if (ec) {
        removeFile(temporary);
    }
    return ec;
}

std::error_code writeFileAtomic(const std::string& path, std::string_view bytes,
                                const FileOps& ops) {
    // Checked up front so a refused target costs no temporary file; replaceWithTemporary checks
    // again right before the rename.
    if (auto ec = refuseReadOnly(resolveExact(path))) {
        return ec;
    }
    std::string temporary;
    if (auto ec = writeTemporaryFile(path, bytes, temporary, ops)) {
        return ec;
    }
    return replaceWithTemporary(temporary, path, ops);
}

TemporaryFileWriter::TemporaryFileWriter(const std::string& path, const FileOps& ops)
    : ops_(ops), temporary_(temporaryPathFor(resolveExact(path))) {
    // A failed create leaves fd_ negative; write() and finish() then return error_, or
    // bad_file_descriptor if nothing was recorded.
    fd_ = createFile(temporary_, error_);
}

TemporaryFileWriter::~TemporaryFileWriter() {
    if (!finished_) {
        discard();
    }
}

// Closes and removes only while a descriptor is open. Resetting fd_ makes a second call, from the
// destructor, do nothing.
void TemporaryFileWriter::discard() {
    if (fd_ >= 0) {
        (void)ops_.close(fd_);
        fd_ = -1;
        removeFile(temporary_);
    }
}

std::error_code TemporaryFileWriter::drain() {
    if (buffer_.empty()) {
        return {};
    }
    // The buffer is cleared even when the write fails, since write() then discards the whole file
    // anyway.
    const std::error_code ec = put(buffer_);
    buffer_.clear();
    return ec;
}

// A large file goes to the disk while the rest is still being made, so that
// finish() waits for its end only.
std::error_code TemporaryFileWriter::put(std::string_view bytes) {
    // kWriteback is 8 MiB. Example: writes totalling 9 MiB since writebackFrom_ = 0 start
    // writeback of bytes 0 to 9 MiB and move writebackFrom_ to 9 MiB, so the next request comes at
    // least 8 MiB later.
    constexpr std::uint64_t kWriteback = 8 << 20;
    const std::error_code ec = ops_.write(fd_, bytes);
    written_ += bytes.size();
    if (!ec && written_ - writebackFrom_ >= kWriteback) {
        ops_.startWriteback(fd_, writebackFrom_, written_ - writebackFrom_);
        writebackFrom_ = written_;
    }
    return ec;
}

std::error_code TemporaryFileWriter::write(std::string_view bytes) {
    // kGathered is 64 KiB. Example: 60000 bytes buffered plus 10000 new exceed 65536, so the
    // buffer is drained and the 10000 start a new buffer. A piece of 65536 or more is written
    // straight through after the drain, which keeps the byte order.
    constexpr std::size_t kGathered = 64 << 10;
    // After finish() or a failed create no descriptor is open, and the first write records that as
    // the error.
    if (!error_ && fd_ < 0) {
        error_ = std::make_error_code(std::errc::bad_file_descriptor);
    }
    if (error_) {
        return error_;
    }
    if (buffer_.size() + bytes.size() > kGathered) {
        error_ = drain();
    }
    if (!error_ && bytes.size() >= kGathered) {
        error_ = put(bytes);
    } else if (!error_) {
        buffer_.append(bytes);
    }
    // Any failure closes and removes the temporary. error_ stays set, so later writes and finish()
    // return it.
    if (error_) {
        discard();
    }
    return error_;
}

std::error_code TemporaryFileWriter::finish() {
    // finish() is single-use: a second call finds fd_ negative and reports bad_file_descriptor.
    if (error_ || fd_ < 0) {
        return error_ ? error_ : std::make_error_code(std::errc::bad_file_descriptor);
    }
    error_ = drain();
    if (!error_) {
        error_ = ops_.sync(fd_);
    }
    // The descriptor is closed even after a failed drain or sync, and the first error is kept.
    // Setting fd_ to -1 stops the destructor from closing it again.
    if (const std::error_code closed = ops_.close(fd_); closed && !error_) {
        error_ = closed;
    }
    fd_ = -1;
    if (error_) {
        removeFile(temporary_);
    } else {
        // Only success sets finished_, which keeps the destructor from removing the file the
        // caller will rename.
        finished_ = true;
    }
    return error_;
}

std::error_code copyFileKeepTime(const std::string& from, const std::string& to,
                                 const FileOps& ops) {
    return copyFileKeepTime(resolveExact(from), resolveExact(to), ops);
}

std::error_code copyFileKeepTime(const ExactPath& from, const ExactPath& to, const FileOps& ops) {
    if (auto ec = refuseReadOnly(to)) {
        return ec;
    }
    // The copy is made beside the target and renamed over it, so a failed copy leaves the old
    // target intact.
    const std::string temporary = temporaryPathFor(to);
    std::error_code ec = copyToTemporary(from, temporary);
    if (!ec) {
        ec = ops.rename(toFsPath(temporary), toFsPath(to));
    }
    if (ec) {
        // Cleanup errors are dropped so the caller sees the error that caused the failure.
        std::error_code ignored;
        fs::remove(toFsPath(temporary), ignored);
    }
    return ec;
}

std::error_code copyFileForced(const std::string& from, const std::string& to, const FileOps& ops) {
    // Copies straight onto to, with no temporary, so to must be a fresh name: any failure removes
    // to itself.
    std::error_code ec = copyToTemporary(resolveExact(from), to);
    if (!ec) {
        ec = flushFile(to, ops);
    }
    if (ec) {
        std::error_code ignored;
        fs::remove(toFsPath(to), ignored);
    }
    return ec;
}

std::error_code moveFileReplace(const std::string& from, const std::string& to,
                                const FileOps& ops) {
    return moveFileReplace(resolveExact(from), resolveExact(to), ops);
}

std::error_code moveFileReplace(const ExactPath& from, const ExactPath& to, const FileOps& ops) {
    if (auto ec = refuseReadOnly(to)) {
        return ec;
    }
    return ops.rename(toFsPath(from), toFsPath(to));
}

std::error_code removeFile(const std::string& path) {
    std::error_code ec;
    // When asOnDisk yields no path, nothing is removed and success is returned. A read-only file
    // is refused rather than deleted.
    const std::optional<ExactPath> p = asOnDisk(resolvePath(path));
    if (!p) {
        return {};
    }
    if (auto refused = refuseReadOnly(*p)) {
        return refused;
    }
    fs::remove(toFsPath(*p), ec);
    return ec;
}

std::vector<std::error_code> removeFiles(const std::vector<std::string>& paths) {
    std::vector<std::error_code> results;
    results.reserve(paths.size());
    // Each path is attempted even after a failure; results[i] belongs to paths[i].
    for (const std::string& path : paths) {
        results.push_back(removeFile(path));
    }
    return results;
}

std::error_code makeDirectory(const std::string& path) {
    std::error_code ec;
    // An existing directory counts as success. create_directory makes only the last component, so
    // the parent must already exist.
    if (isDirectory(path)) {
        return {};
    }
    fs::create_directory(toFsPath(resolveExact(path)), ec);
    return ec;
}

}  // namespace torva
