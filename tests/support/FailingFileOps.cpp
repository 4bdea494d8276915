#include "support/FailingFileOps.h"

namespace torva::test {

std::error_code FailingFileOps::write(int fd, std::string_view bytes) const {
    calls_ += 'w';
    if (writesFailAfter && written_ + bytes.size() > *writesFailAfter) {
        const std::string_view part = bytes.substr(0, *writesFailAfter - written_);
        written_ += part.size();
        if (const std::error_code ec = FileOps::write(fd, part)) {
            return ec;
        }
        return std::make_error_code(std::errc::no_space_on_device);
    }
    written_ += bytes.size();
    return FileOps::write(fd, bytes);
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
    if (failingCloses.count(closes_++) != 0) {
        return std::make_error_code(std::errc::io_error);
    }
    return ec;
}

std::error_code FailingFileOps::rename(const std::filesystem::path& from,
                                       const std::filesystem::path& to) const {
    calls_ += 'r';
    if (failingRenames.count(renames_++) != 0) {
        return std::make_error_code(std::errc::permission_denied);
    }
    return FileOps::rename(from, to);
}

}  // namespace torva::test
