/*
 * Cleans a folder after a crash: it lists the plain files, works out for each one the temporary
 * file and the tail journal named after it, and keeps only those names that exist beside it. A
 * journal has its file's tail rewrite undone; any other leftover is deleted. Entries that were
 * handled are dropped from the listing, and the first error is returned.
 */
#include "signing/LeftoverTemporaries.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/Paths.h"
#include "platform/TailRewrite.h"

namespace torva {

std::error_code removeLeftoverTemporaries(const std::string& folder) {
    std::error_code ec;
    std::vector<DirEntry> entries = listDirectory(folder, ec);
    // If the folder cannot be listed, that error is returned and nothing is touched.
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
    std::unordered_map<std::string, std::string> journals;  // journal -> its file
    for (const DirEntry& e : entries) {
        if (e.isDirectory) {
            continue;
        }
        const std::string path = joinPath(folder, e.name);
        std::string temporary = fileNameOf(temporaryPathFor(path));
        // A name whose temporary name is the same as its own never counts as its own leftover.
        if (temporary != e.name && files.count(temporary) > 0) {
            leftovers.insert(std::move(temporary));
        }
        std::string journal = fileNameOf(tailJournalPathFor(path));
        if (journal != e.name && files.count(journal) > 0) {
            // The value is the full path of the file, which undoTailRewrite takes; emplace keeps
            // the first file if two map to the same journal.
            journals.emplace(std::move(journal), path);
        }
    }
    std::error_code first;
    std::erase_if(entries, [&](const DirEntry& e) {
        if (e.isDirectory) {
            return false;
        }
        std::error_code ec;
        // Journals are checked first, so a name that is both a journal and a leftover is undone,
        // not simply deleted.
        if (const auto j = journals.find(e.name); j != journals.end()) {
            ec = undoTailRewrite(j->second);
        } else if (leftovers.count(e.name) > 0) {
            ec = removeFile(joinPath(folder, e.name));
        } else {
            return false;
        }
        if (ec && !first) {
            first = ec;
        }
        // Failed entries stay in the listing.
        return !ec;
    });
    return first;
}

}  // namespace torva
