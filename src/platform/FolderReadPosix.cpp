#include <sys/stat.h>

#include "platform/DirentPosix.h"
#include "platform/FileAttributes.h"
#include "platform/FileNames.h"
#include "platform/FolderReadNative.h"

namespace torva {

std::vector<DirEntry> readEntries(const std::string& path, std::error_code& ec, bool attributes) {
    std::vector<DirEntry> entries;
    const ExactPath dir = resolveExact(path);
    // The entries' own types, without a path built or a stat made for each:
    // a folder of 50,000 files is one read of its names.
    forEachDirent(dir.str(), ec, [&](const dirent& d, int fd) {
        DirEntry entry;
        entry.name = d.d_name;
        if (d.d_type == DT_DIR) {
            entry.isDirectory = true;
        } else if (d.d_type == DT_UNKNOWN || d.d_type == DT_LNK) {
            struct stat st {};
            entry.isDirectory = ::fstatat(fd, d.d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        if (attributes) {
            entry.readOnly = isReadOnly(ExactPath::in(dir, entry.name));
        }
        entries.push_back(std::move(entry));
        return true;
    });
    return entries;
}

void forEachName(const std::string& path, std::error_code& ec,
                 const std::function<void(std::string_view)>& each) {
    forEachDirent(resolvePath(path), ec, [&each](const dirent& d, int) {
        each(d.d_name);
        return true;
    });
}

}  // namespace torva
