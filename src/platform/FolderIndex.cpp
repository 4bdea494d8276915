/*
 * Keeps one folder's entries keyed by their folded names, with each key pointing to the spelling
 * on disk, so names can be looked up without regard to case from a single listing. The two full
 * constructors index every entry. The constructor that takes wanted names keeps only the entries
 * matching one of them, and records those folded names in known_. pathOf and contains check the
 * map first, and covers decides whether a miss there is final or must be checked on disk. added
 * and removed keep the map in step with what the owner changes.
 */
#include "platform/FolderIndex.h"

#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace torva {

FolderIndex::FolderIndex(const std::string& directory) : directory_(resolvePath(directory)) {
    for (DirEntry& entry : listDirectory(directory_, error_)) {
        std::string folded = foldName(entry.name);
        // emplace keeps the first entry when two names fold to the same key; a later one never
        // overwrites it.
        names_.emplace(std::move(folded), std::move(entry.name));
    }
}

FolderIndex::FolderIndex(std::string directory, const std::vector<DirEntry>& entries)
    : directory_(std::move(directory)) {
    for (const DirEntry& entry : entries) {
        names_.emplace(foldName(entry.name), entry.name);
    }
}

FolderIndex::FolderIndex(const std::string& directory, const std::vector<std::string>& wanted)
    : directory_(resolvePath(directory)), partial_(true) {
    // lengths[n] is true when some wanted name is n bytes long; wanted "a.txt" makes the vector 6
    // long with only index 5 set.
    std::vector<bool> lengths;
    for (const std::string& name : wanted) {
        known_.insert(foldName(name));
        if (lengths.size() <= name.size()) {
            lengths.resize(name.size() + 1);
        }
        lengths[name.size()] = true;
    }
    // With no wanted names nothing is listed at all, and every lookup goes to disk.
    if (known_.empty()) {
        return;
    }
    // Case changes keep a name's length in bytes: most entries are passed
    // over without folding.
    forEachName(directory_, error_, [&](std::string_view name) {
        // The size test keeps the index in range; a name longer than every wanted name is skipped.
        if (name.size() < lengths.size() && lengths[name.size()]) {
            std::string folded = foldName(name);
            if (known_.count(folded) != 0) {
                names_.emplace(std::move(folded), std::string(name));
            }
        }
    });
}

ExactPath FolderIndex::pathOf(std::string_view name) const {
    std::string folded = foldName(name);
    if (const auto it = names_.find(folded); it != names_.end()) {
        return ExactPath(joinPath(directory_, it->second));
    }
    std::string path = joinPath(directory_, name);
    // A covered name missing from the map is known to be absent, so the joined path is used as it
    // is; any other name is resolved on disk.
    return ExactPath(covers(folded) ? std::move(path) : resolvePath(path));
}

bool FolderIndex::contains(std::string_view name) const {
    const std::string folded = foldName(name);
    if (names_.count(folded) != 0) {
        return true;
    }
    // A covered miss is answered false without touching the disk.
    return !covers(folded) && pathExists(resolvePath(joinPath(directory_, name)));
}

void FolderIndex::added(std::string_view name) {
    std::string folded = foldName(name);
    if (partial_) {
        // In a partial index an added name becomes known, so later lookups trust the map instead
        // of the disk.
        known_.insert(folded);
    }
    names_.emplace(std::move(folded), std::string(name));
}

void FolderIndex::removed(std::string_view name) {
    std::string folded = foldName(name);
    // The erase goes by folded key, so it removes the stored entry whatever its spelling.
    names_.erase(folded);
    if (partial_) {
        known_.insert(std::move(folded));  // known to be absent now
    }
}

}  // namespace torva
