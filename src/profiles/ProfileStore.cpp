/*
 * Keeps the profile list and each profile's numbered configuration and settings files in step when
 * profiles are swapped or removed. Every file operation goes through the ProfileFiles given, or a
 * default one, so tests can make any step fail. Swaps rotate files through the spare index count,
 * one past the last profile. Removal parks the deleted profile's files under ".borrar" names,
 * shifts the later files down, writes the list, and only then deletes the parked files. Each
 * failing step undoes the moves already made where it can, and reports Done, Unchanged or Partial
 * with a message for the operator.
 */
#include "profiles/ProfileStore.h"

#include "platform/Ansi.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "profiles/ConfigFile.h"
#include "profiles/OneLine.h"
#include "profiles/ProfileSettingsFile.h"

namespace torva {
namespace {

std::string inQuotes(const std::string& path) {
    return "\"" + path + "\"";
}

}  // namespace

std::error_code ProfileFiles::copy(const std::string& from, const std::string& to) const {
    return copyFileKeepTime(from, to);
}

std::error_code ProfileFiles::move(const std::string& from, const std::string& to) const {
    return moveFileReplace(from, to);
}

std::error_code ProfileFiles::remove(const std::string& path) const {
    return removeFile(path);
}

ProfileStore::ProfileStore(std::string configDirectory, std::shared_ptr<const ProfileFiles> files)
    : directory_(std::move(configDirectory)),
      files_(files ? std::move(files) : std::make_shared<const ProfileFiles>()) {}

std::string ProfileStore::listPath() const {
    return joinPath(directory_, kProfileFileName);
}

std::string ProfileStore::configPath(std::size_t index) const {
    return configFilePath(directory_, static_cast<int>(index));
}

std::string ProfileStore::settingsPath(std::size_t index) const {
    return settingsFilePath(directory_, static_cast<int>(index));
}

bool ProfileStore::listExists() const {
    return pathExists(listPath());
}

std::error_code ProfileStore::readKeys(std::vector<std::string>& keys) const {
    return readAnsiLines(listPath(), keys);
}

std::error_code ProfileStore::writeKeys(const std::vector<std::string>& keys) const {
    const std::string path = listPath();
    // The read-only attribute is cleared only on an existing list; a first write creates the file.
    if (pathExists(path)) {
        if (auto ec = setReadOnly(path, false)) {
            return ec;
        }
    }
    std::vector<std::string> lines;
    lines.reserve(keys.size());
    for (const std::string& key : keys) {
        lines.push_back(oneLine(key));
    }
    const std::error_code ec = writeAnsiLines(path, lines);
    // The list carries the read-only attribute between writes, also after a failure.
    const std::error_code readOnly = isRegularFile(path) ? setReadOnly(path, true) : ec;
    return ec ? ec : readOnly;
}

ProfileChange ProfileStore::swapConfigFiles(std::size_t a, std::size_t b, std::size_t count) const {
    ProfileChange swap = swapRegFiles(a, b, count);
    // Until the configuration files are swapped, the settings files are not touched.
    if (swap.outcome != ChangeOutcome::Done) {
        return swap;
    }
    const ProfileChange settings = swapSettingsFiles(a, b, count);
    if (settings.outcome == ChangeOutcome::Done) {
        // When both swaps are done, a configuration swap that left its spare behind reports that
        // clean-up error; otherwise the settings result is returned.
        return swap.error ? swap : settings;
    }
    if (settings.outcome == ChangeOutcome::Partial) {
        // A settings swap left half done is reported as is; its detail already says where the
        // files are.
        return settings;
    }
    // The configuration files go back, so each profile keeps both of its files.
    const ProfileChange back = swapRegFiles(a, b, count);
    if (back.outcome != ChangeOutcome::Done) {
        return {ChangeOutcome::Partial, settings.error,
                "El archivo " + inQuotes(configPath(a)) + " tiene la configuración de " +
                    inQuotes(configPath(b)) + " y viceversa, pero no sus archivos " +
                    inQuotes(settingsPath(a)) + " y " + inQuotes(settingsPath(b)) + "."};
    }
    // Both pairs are back in place, so the settings failure is returned as Unchanged.
    return settings;
}

ProfileChange ProfileStore::swapSettingsFiles(std::size_t a, std::size_t b,
                                              std::size_t count) const {
    const std::string fileA = settingsPath(a);
    const std::string fileB = settingsPath(b);
    const bool hasA = pathExists(fileA);
    const bool hasB = pathExists(fileB);
    // When only one file exists, it just moves to the other name; for example, if only A has one,
    // it becomes B's.
    if (hasA != hasB) {
        const std::string& from = hasA ? fileA : fileB;
        if (auto ec = files_->move(from, hasA ? fileB : fileA)) {
            return {ChangeOutcome::Unchanged, ec, {}};
        }
        return {};
    }
    if (!hasA) {
        return {};
    }
    // When both exist, A goes to the spare name, B goes to A, then the spare goes to B.
    const std::string spare = settingsPath(count);
    if (auto ec = files_->move(fileA, spare)) {
        return {ChangeOutcome::Unchanged, ec, {}};
    }
    if (auto ec = files_->move(fileB, fileA)) {
        // B failed to move, so A is put back from the spare; if even that fails, A's file stays
        // under the spare name.
        if (files_->move(spare, fileA)) {
            return {ChangeOutcome::Partial, ec,
                    "El archivo " + inQuotes(fileA) + " quedó en " + inQuotes(spare) + "."};
        }
        return {ChangeOutcome::Unchanged, ec, {}};
    }
    if (auto ec = files_->move(spare, fileB)) {
        // A's old file is still under the spare name and B's now sits at A. B goes back first, and
        // the spare is moved only if that worked.
        if (files_->move(fileA, fileB) || files_->move(spare, fileA)) {
            return {ChangeOutcome::Partial, ec,
                    "El archivo " + inQuotes(fileA) + " quedó en " + inQuotes(spare) + " y el de " +
                        inQuotes(fileB) + " en " + inQuotes(fileA) + "."};
        }
        return {ChangeOutcome::Unchanged, ec, {}};
    }
    return {};
}

// Copies through the spare name: the spare takes A, A takes B, B takes the spare, and the spare is
// then removed.
ProfileChange ProfileStore::swapRegFiles(std::size_t a, std::size_t b, std::size_t count) const {
    const std::string fileA = configPath(a);
    const std::string fileB = configPath(b);
    const std::string spare = configPath(count);
    if (auto ec = files_->copy(fileA, spare)) {
        // A partly written spare is removed; its own error is not reported.
        files_->remove(spare);
        return {ChangeOutcome::Unchanged, ec, {}};
    }
    if (auto ec = files_->copy(fileB, fileA)) {
        files_->remove(spare);
        return {ChangeOutcome::Unchanged, ec, {}};
    }
    if (auto ec = files_->copy(spare, fileB)) {
        // A's content is still in the spare file: put it back.
        if (files_->copy(spare, fileA)) {
            return {ChangeOutcome::Partial, ec,
                    "El archivo " + inQuotes(fileA) + " quedó con el contenido de " +
                        inQuotes(fileB) + "; su configuración original está en " + inQuotes(spare) +
                        "."};
        }
        files_->remove(spare);
        return {ChangeOutcome::Unchanged, ec, {}};
    }
    if (auto ec = files_->remove(spare)) {
        // The swap itself is complete; only the leftover spare is reported.
        return {ChangeOutcome::Done, ec,
                "no fue posible borrar la copia de trabajo " + inQuotes(spare) + "."};
    }
    return {};
}

ProfileChange ProfileStore::removeProfile(std::vector<std::string>& keys, std::size_t s) const {
    const std::string file = configPath(s);
    // Checked first: once the later files moved down it could not be kept.
    if (pathExists(file) && isReadOnly(file)) {
        return {ChangeOutcome::Unchanged, std::make_error_code(std::errc::permission_denied),
                "el archivo " + inQuotes(file) + " es de solo lectura"};
    }
    // A profile's files, each moved with the profile.
    const auto filesOf = [this](std::size_t k) {
        return std::vector<std::string>{configPath(k), settingsPath(k)};
    };
    struct Move {
        std::string from;
        std::string to;
    };
    std::vector<Move> moved;
    // Moves the files back, last first; after an undo step fails nothing more
    // is moved, so no file is written over, and the message says where each
    // one is.
    auto undo = [&](const std::error_code& ec, std::string what) {
        std::string stuck;
        bool blocked = false;
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            if (!blocked && !files_->move(it->to, it->from)) {
                continue;
            }
            blocked = true;
            stuck += " La configuración de " + inQuotes(it->from) + " quedó en " +
                     inQuotes(it->to) + ".";
        }
        if (!stuck.empty()) {
            // substr(1) drops the leading space of the first sentence.
            return ProfileChange{ChangeOutcome::Partial, ec, stuck.substr(1)};
        }
        return ProfileChange{ChangeOutcome::Unchanged, ec, std::move(what)};
    };
    // The deleted profile's files wait under names of their own until the list is written.
    std::vector<std::string> removed;
    for (const std::string& path : filesOf(s)) {
        if (!pathExists(path)) {
            continue;
        }
        // For example, "odbc2.reg" is parked as "odbc2.reg.borrar".
        if (auto ec = files_->move(path, path + ".borrar")) {
            return undo(ec, "no fue posible mover el archivo " + inQuotes(path));
        }
        moved.push_back({path, path + ".borrar"});
        removed.push_back(path + ".borrar");
    }
    // Ascending order keeps each target free: removing s = 1 of 4 moves the files of 2 to 1, then
    // those of 3 to 2.
    for (std::size_t k = s + 1; k < keys.size(); ++k) {
        const std::vector<std::string> from = filesOf(k);
        const std::vector<std::string> to = filesOf(k - 1);
        for (std::size_t f = 0; f < from.size(); ++f) {
            if (!pathExists(from[f])) {
                continue;
            }
            if (auto ec = files_->move(from[f], to[f])) {
                return undo(ec, "no fue posible renombrar el archivo " + inQuotes(from[f]));
            }
            moved.push_back({from[f], to[f]});
        }
    }
    std::vector<std::string> remaining;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (k != s) {
            remaining.push_back(keys[k]);
        }
    }
    // The list is written only after every file is in place, so a failure here undoes all the
    // moves.
    if (auto ec = writeKeys(remaining)) {
        return undo(ec, "no fue posible grabar la lista de patentes " + inQuotes(listPath()));
    }
    // The caller's keys change only once the list is on disk.
    keys = std::move(remaining);
    for (const std::string& path : removed) {
        // The first parked file that cannot be deleted ends the loop, and the removal itself still
        // counts as Done.
        if (auto ec = files_->remove(path)) {
            return {ChangeOutcome::Done, ec,
                    "no fue posible borrar el archivo " + inQuotes(path) + "."};
        }
    }
    return {};
}

}  // namespace torva
