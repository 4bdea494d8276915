/*
 * Matches a path to an existing entry without regard to case on POSIX, where the filesystem itself
 * matches exactly. It walks the path part by part, keeping each part that exists as written. For
 * any other part, it lists the folder and looks for a name that folds the same. If a part finds no
 * match, the original path is returned unchanged.
 */
#include "platform/DirentPosix.h"
#include "platform/FileNames.h"

namespace fs = std::filesystem;

namespace torva {

std::string resolvePath(const std::string& path) {
    std::error_code ec;
    const fs::path p = toFsPath(path);
    if (path.empty() || fs::exists(p, ec)) {
        return path;
    }
    fs::path current = p.root_path();
    for (const fs::path& part : p.relative_path()) {
        const fs::path exact = current / part;
        if (fs::exists(exact, ec)) {
            current = exact;
            continue;
        }
        // A relative path starts from an empty root, so its first folder to list is the current
        // one.
        const std::string dir = current.empty() ? std::string(".") : fromFsPath(current);
        const std::string wanted = fromFsPath(part);
        const std::string folded = foldName(wanted);
        bool found = false;
        forEachDirent(dir, ec, [&](const dirent& d, int) {
            const std::string_view name(d.d_name);
            // Case changes keep a name's length in bytes: most entries are
            // passed over without folding.
            if (name.size() == wanted.size() && foldName(name) == folded) {
                // The first match wins, and returning false then stops the listing.
                current /= toFsPath(std::string(name));
                found = true;
            }
            return !found;
        });
        if (!found) {
            return path;
        }
    }
    return fromFsPath(current);
}

}  // namespace torva
