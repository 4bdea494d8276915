/*
 * Both public listings go through readEntries, which fetches each entry's read-only attribute only
 * when asked.
 */
#include "platform/FolderRead.h"

#include "platform/FolderReadNative.h"

namespace torva {

std::vector<DirEntry> listDirectory(const std::string& path, std::error_code& ec) {
    return readEntries(path, ec, false);
}

std::vector<DirEntry> listDirectoryWithAttributes(const std::string& path, std::error_code& ec) {
    return readEntries(path, ec, true);
}

}  // namespace torva
