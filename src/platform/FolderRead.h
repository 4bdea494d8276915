#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// Reading a folder's entries.
namespace torva {

struct DirEntry {
    std::string name;
    bool isDirectory = false;
    bool readOnly = false;  // filled by listDirectoryWithAttributes only
};

// Entries of a directory (without "." and ".."), in no particular order: one
// read of the directory, no call per entry, so a folder of 50,000 files costs
// what reading its names costs.
std::vector<DirEntry> listDirectory(const std::string& path, std::error_code& ec);
// The same with each entry's read-only attribute, which costs one more system
// call per entry.
std::vector<DirEntry> listDirectoryWithAttributes(const std::string& path, std::error_code& ec);
// Only the names, each handed to the caller as it is read and kept nowhere.
void forEachName(const std::string& path, std::error_code& ec,
                 const std::function<void(std::string_view)>& each);

}  // namespace torva
