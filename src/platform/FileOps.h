#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

// The system calls that a file's durability rests on. The file functions
// take them as an argument whose default is the system's own; a test passes
// one that fails where it wants (a write cut short, a flush or a rename
// refused) and checks what the function reports and leaves behind.
namespace torva {

class FileOps {
  public:
    FileOps() = default;
    virtual ~FileOps() = default;
    FileOps(const FileOps&) = delete;
    FileOps& operator=(const FileOps&) = delete;

    // Writes all of bytes to the open descriptor, or says why not.
    virtual std::error_code write(int fd, std::string_view bytes) const;
    // The same at offset, over the bytes there or past the end.
    virtual std::error_code writeAt(int fd, std::uint64_t offset, std::string_view bytes) const;
    // Cuts or extends the file to size bytes.
    virtual std::error_code truncate(int fd, std::uint64_t size) const;
    // Forces what is written to the descriptor onto the disk.
    virtual std::error_code sync(int fd) const;
    // Lets the system start writing a range already written to the disk, so
    // that a sync later has less left to wait for. Only a hint: nothing is
    // waited for, and where the system has no such call nothing happens.
    virtual void startWriteback(int fd, std::uint64_t offset, std::uint64_t length) const;
    virtual std::error_code close(int fd) const;
    // Renames from to to, replacing to.
    virtual std::error_code rename(const std::filesystem::path& from,
                                   const std::filesystem::path& to) const;
};

// The system's own calls.
const FileOps& systemFileOps();

}  // namespace torva
