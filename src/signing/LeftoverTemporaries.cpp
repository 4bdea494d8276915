#include "signing/LeftoverTemporaries.h"

#include <algorithm>
#include <unordered_set>

#include "platform/Paths.h"

namespace torva {

std::error_code removeLeftoverTemporaries(const std::string& folder) {
    std::error_code ec;
    std::vector<DirEntry> entries = listDirectory(folder, ec);
    return ec ? ec : removeLeftoverTemporaries(folder, entries);
}

std::error_code removeLeftoverTemporaries(const std::string& folder,
                                          std::vector<DirEntry>& entries) {
    std::unordered_set<std::string> files;
    for (const DirEntry& e : entries) {
        if (!e.isDirectory) {
            files.insert(e.name);
        }
    }
    // Names as they stand on disk: the temporary file is named after the
    // file's name on disk.
    std::unordered_set<std::string> leftovers;
    for (const DirEntry& e : entries) {
        if (e.isDirectory) {
            continue;
        }
        std::string temporary = fileNameOf(temporaryPathFor(joinPath(folder, e.name)));
        if (temporary != e.name && files.count(temporary) > 0) {
            leftovers.insert(std::move(temporary));
        }
    }
    std::error_code first;
    std::erase_if(entries, [&](const DirEntry& e) {
        if (e.isDirectory || leftovers.count(e.name) == 0) {
            return false;
        }
        const std::error_code ec = removeFile(joinPath(folder, e.name));
        if (ec && !first) {
            first = ec;
        }
        return !ec;
    });
    return first;
}

}  // namespace torva
