/*
 * Reads whole files or pieces of them through stdio streams, appends to files, and tells whether a
 * file ends partway through a line. String paths are resolved without regard to case before
 * opening, while ExactPath overloads are opened as given. Appending refuses read-only files before
 * opening anything. endsInCutLine lets a caller put a line end in front of new text.
 */
#include "platform/FileContents.h"

#include <cstdio>

#include "platform/FileAttributes.h"
#include "platform/LowLevelFile.h"

namespace torva {

std::error_code readFileBytes(const std::string& path, std::string& bytes) {
    const std::string resolved = resolvePath(path);
    std::FILE* f = openStream(resolved, "rb");
    if (!f) {
        return errnoError();
    }
    bytes.clear();
    // One allocation of the right size, not a doubling string.
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(toFsPath(resolved), sizeError);
    // The size is only a hint for reserving space. If it cannot be read, the string grows as it
    // reads, because the loop, not the size, decides how much is read.
    if (!sizeError && size <= bytes.max_size()) {
        bytes.reserve(static_cast<std::size_t>(size));
    }
    char buffer[65536];
    std::size_t n = 0;
    // fread gives zero both at end of file and on an error; ferror afterwards tells the two apart.
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        bytes.append(buffer, n);
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return failed ? std::error_code(EIO, std::generic_category()) : std::error_code();
}

std::error_code readFileInPieces(const std::string& path, std::span<char> buffer,
                                 const std::function<bool(std::string_view)>& piece) {
    // The fixed buffer is wrapped as a next() that always returns it, so both overloads share one
    // loop.
    return readFileInPieces(
        path, [buffer] { return buffer; }, piece);
}

std::error_code readFileInPieces(const std::string& path,
                                 const std::function<std::span<char>()>& next,
                                 const std::function<bool(std::string_view)>& piece) {
    std::FILE* f = openStream(resolvePath(path), "rb");
    if (!f) {
        return errnoError();
    }
    std::error_code ec;
    for (;;) {
        const std::span<char> buffer = next();
        // An empty buffer would make fread return zero and look like end of file, so reading stops
        // with no_buffer_space instead.
        if (buffer.empty()) {
            ec = std::make_error_code(std::errc::no_buffer_space);
            break;
        }
        const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
        // A short read still goes to piece; only a read of zero bytes or a false from piece stops
        // the loop.
        if (n == 0 || !piece(std::string_view(buffer.data(), n))) {
            break;
        }
    }
    // An error already recorded (no buffer) is kept over a read error.
    if (!ec && std::ferror(f) != 0) {
        ec = std::error_code(EIO, std::generic_category());
    }
    std::fclose(f);
    return ec;
}

std::error_code appendFileBytes(const std::string& path, std::string_view bytes) {
    return appendFileBytes(resolveExact(path), bytes);
}

std::error_code appendFileBytes(const ExactPath& path, std::string_view bytes) {
    if (auto ec = refuseReadOnly(path)) {
        return ec;
    }
    std::FILE* f = openStream(path, "ab");
    if (!f) {
        return errnoError();
    }
    std::error_code ec;
    // Nothing is written for empty bytes, but the "ab" open has still created the file.
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        ec = errnoError();
    }
    // fclose flushes the stream's buffer, so a write error can first show up here. It is reported
    // only when fwrite itself succeeded.
    if (std::fclose(f) != 0 && !ec) {
        ec = errnoError();
    }
    return ec;
}

bool endsInCutLine(const std::string& path) {
    // An existing file only: a missing one has no line to cut.
    const std::string resolved = resolvePath(path);
    const std::optional<ExactPath> onDisk = asOnDisk(resolved);
    return onDisk && endsInCutLine(*onDisk);
}

bool endsInCutLine(const ExactPath& path) {
    std::FILE* f = openStream(path, "rb");
    if (!f) {
        return false;
    }
    bool cut = false;
    // On an empty file, seeking one byte before the end fails and cut stays false. Otherwise the
    // last byte is read, and anything but CR or LF means the line was cut.
    if (std::fseek(f, -1, SEEK_END) == 0) {
        const int last = std::fgetc(f);
        cut = last != EOF && last != '\n' && last != '\r';
    }
    std::fclose(f);
    return cut;
}

}  // namespace torva
