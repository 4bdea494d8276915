/*
 * Lists a folder with std::filesystem::directory_iterator after resolving the folder to its exact
 * spelling, and converts each name back to UTF-8. The first iteration error stops the loop, leaves
 * the error in ec and keeps the entries read so far.
 */
#include "platform/FileAttributes.h"
#include "platform/FileNames.h"
#include "platform/FolderReadNative.h"

namespace fs = std::filesystem;

namespace torva {

std::vector<DirEntry> readEntries(const std::string& path, std::error_code& ec, bool attributes) {
    std::vector<DirEntry> entries;
    const ExactPath dir = resolveExact(path);
    for (fs::directory_iterator it(toFsPath(dir), ec), end; !ec && it != end; it.increment(ec)) {
        DirEntry entry;
        entry.name = fromFsPath(it->path().filename());
        std::error_code typeError;
        // A type error is ignored, and the entry then counts as a non-directory.
        entry.isDirectory = it->is_directory(typeError);
        // The && skips the attribute query entirely when attributes is false.
        entry.readOnly = attributes && isReadOnly(ExactPath::in(dir, entry.name));
        entries.push_back(std::move(entry));
    }
    return entries;
}

void forEachName(const std::string& path, std::error_code& ec,
                 const std::function<void(std::string_view)>& each) {
    for (fs::directory_iterator it(toFsPath(resolvePath(path)), ec), end; !ec && it != end;
         it.increment(ec)) {
        each(fromFsPath(it->path().filename()));
    }
}

}  // namespace torva
