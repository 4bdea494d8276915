/*
 * Puts a restore's staged files in place so it can be finished after an interruption. stageCopy
 * and stageRemoval collect StagedFile pairs of plain names in the configuration directory.
 * commitStaged flushes the directory, writes the journal atomically, flushes again and hands the
 * pairs to applyJournal, which renames or removes each one, sets the list read-only and deletes
 * the journal. finishInterruptedRestore runs at start-up. With a journal, it parses the journal
 * and calls applyJournal again. Without one, it deletes the leftover staged files. Because
 * applyJournal skips work already done, it can repeat any prefix of itself.
 */
#include "profiles/RestoreJournal.h"

#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "profiles/ErrorText.h"
#include "profiles/ProfileStore.h"

namespace torva {
namespace {

// A staged name is "~" + target name + ".restaura", next to the target.
constexpr std::string_view kStagedPrefix = "~";
constexpr std::string_view kStagedSuffix = ".restaura";

bool isStagedName(std::string_view name) {
    // The length check requires at least one character between the prefix and the suffix, so
    // "~.restaura" alone is not a staged name.
    return name.size() > kStagedPrefix.size() + kStagedSuffix.size() &&
           name.starts_with(kStagedPrefix) && name.ends_with(kStagedSuffix);
}

// A plain name inside the configuration directory, never a path.
bool isPlainName(std::string_view name) {
    // Rejects separators and the colon, so a journal line cannot name a file outside the
    // configuration directory.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\:") == std::string_view::npos;
}

std::string journalPath(const std::string& configDirectory) {
    return joinPath(configDirectory, kRestoreJournalName);
}

// One pair a line: the staged name, a tab, the target's name.
std::string journalText(const std::vector<StagedFile>& files) {
    std::string text;
    for (const StagedFile& f : files) {
        // A removal has an empty staged name, so its line starts with the tab.
        text += f.staged + '\t' + f.target + "\r\n";
    }
    return text;
}

// False when the text is not a journal that this program wrote.
bool parseJournal(std::string_view text, std::vector<StagedFile>& files) {
    // Lines end at "\n" with an optional "\r". Blank lines are skipped. One line without a tab, or
    // with an invalid name, rejects the whole journal. A journal with no pairs is also rejected.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            return false;
        }
        StagedFile f{std::string(line.substr(0, tab)), std::string(line.substr(tab + 1))};
        const bool removal = f.staged.empty();
        if ((!removal && (!isStagedName(f.staged) || !isPlainName(f.staged))) ||
            !isPlainName(f.target)) {
            return false;
        }
        files.push_back(std::move(f));
    }
    return !files.empty();
}

// Renames every staged file still there over its target, leaves the list
// read-only and removes the journal. A file already renamed is skipped, so
// this finishes renames cut short at any point.
CommitResult applyJournal(const std::string& configDirectory, const std::vector<StagedFile>& files,
                          const FileOps& ops) {
    CommitResult result;
    // Set because this runs only once the journal is on disk. On failure, the journal is kept for
    // the next start.
    result.journalWritten = true;
    bool listReplaced = false;
    for (const StagedFile& f : files) {
        const std::string staged = joinPath(configDirectory, f.staged);
        const ExactPath target = resolveExact(joinPath(configDirectory, f.target));
        // Records whether the profile list is among the targets, comparing names through foldName.
        listReplaced = listReplaced || foldName(f.target) == foldName(kProfileFileName);
        if (f.staged.empty()) {
            // A removal: done once the target is gone.
            if (isRegularFile(target)) {
                result.error = removeFile(target);
            }
            if (result.error) {
                result.failed = target;
                return result;
            }
            continue;
        }
        // A staged file that is gone was already renamed in an earlier, interrupted run.
        if (!isRegularFile(staged)) {
            continue;
        }
        // A read-only target, such as a list left read-only by an earlier restore, is made
        // writable before the rename replaces it.
        if (isReadOnly(target)) {
            result.error = setReadOnly(target, false);
        }
        if (!result.error) {
            result.error = ops.rename(toFsPath(staged), toFsPath(target));
        }
        // Stops at the first failure and leaves the journal, so the next start resumes from this
        // pair.
        if (result.error) {
            result.failed = target;
            return result;
        }
    }
    const std::string list = resolvePath(joinPath(configDirectory, kProfileFileName));
    // The list is made read-only only when this journal replaced it.
    if (listReplaced && isRegularFile(list) && !isReadOnly(list)) {
        if (auto ec = setReadOnly(list, true)) {
            result.error = ec;
            result.failed = list;
            return result;
        }
    }
    // Every file is in place: a journal that outlives this only repeats the
    // read-only attribute at the next start.
    (void)flushDirectory(configDirectory, ops);
    (void)removeFile(journalPath(configDirectory));
    (void)flushDirectory(configDirectory, ops);
    return result;
}

// Staged files and a journal's own temporary file, left without a journal.
bool removeLeftovers(const std::string& configDirectory, std::vector<std::string>& failed) {
    // The temporary name derived from the journal path is cleaned up too, as the remains of an
    // unfinished journal write.
    const std::string journalTemporary = fileNameOf(temporaryPathFor(journalPath(configDirectory)));
    std::error_code ec;
    bool found = false;
    for (const DirEntry& entry : listDirectory(configDirectory, ec)) {
        if (entry.isDirectory || (!isStagedName(entry.name) && entry.name != journalTemporary)) {
            continue;
        }
        // Only staged names count as found, so a lone journal temporary file is removed without
        // telling the operator.
        found = found || isStagedName(entry.name);
        const std::string path = joinPath(configDirectory, entry.name);
        // A file that cannot be removed is collected with its error text, and the scan goes on.
        if (auto removed = removeFile(path)) {
            failed.push_back(path + " (" + errorText(removed) + ")");
        }
    }
    return found;
}

}  // namespace

std::string stagedPathFor(const std::string& target) {
    const std::string name = fileNameOf(target);
    return target.substr(0, target.size() - name.size()) + std::string(kStagedPrefix) + name +
           std::string(kStagedSuffix);
}

std::error_code stageCopy(const std::string& from, const std::string& target,
                          std::vector<StagedFile>& files, const FileOps& ops) {
    const std::string staged = stagedPathFor(target);
    if (auto ec = copyFileForced(from, staged, ops)) {
        return ec;
    }
    // Only the file names are recorded, so the target must be inside the configuration directory
    // that is later passed to commitStaged.
    files.push_back({fileNameOf(staged), fileNameOf(target)});
    return {};
}

void stageRemoval(const std::string& target, std::vector<StagedFile>& files) {
    // A target that does not exist adds nothing, so the journal holds no removal that has no
    // effect.
    if (pathExists(target)) {
        files.push_back({{}, fileNameOf(target)});
    }
}

void discardStaged(const std::string& configDirectory, const std::vector<StagedFile>& files) {
    for (const StagedFile& f : files) {
        // Removal entries have no file to delete. Errors are ignored here, and a staged file left
        // behind is removed at the next start by removeLeftovers.
        if (!f.staged.empty()) {
            (void)removeFile(joinPath(configDirectory, f.staged));
        }
    }
}

CommitResult commitStaged(const std::string& configDirectory, const std::vector<StagedFile>& files,
                          const FileOps& ops) {
    // The staged names reach the disk before the journal that names them,
    // and the journal before the first rename.
    const std::string journal = journalPath(configDirectory);
    // This order means the journal only ever names staged files that are already on disk, and
    // every rename happens after the journal is durable.
    std::error_code ec = flushDirectory(configDirectory, ops);
    if (!ec) {
        ec = writeFileAtomic(journal, journalText(files), ops);
    }
    if (!ec) {
        ec = flushDirectory(configDirectory, ops);
        // A journal that might not be durable is removed, so nothing is renamed under it.
        if (ec) {
            (void)removeFile(journal);
        }
    }
    if (ec) {
        discardStaged(configDirectory, files);
        // Returns journalWritten false, with the journal path as the failed file.
        return {ec, false, journal};
    }
    return applyJournal(configDirectory, files, ops);
}

void finishInterruptedRestore(const std::string& configDirectory, OperatorDialogs& dialogs,
                              const FileOps& ops) {
    const std::string journal = resolvePath(journalPath(configDirectory));
    if (!pathExists(journal)) {
        std::vector<std::string> failed;
        if (removeLeftovers(configDirectory, failed)) {
            // The operator is told only when staged files were found, meaning a restore was given
            // up before it changed anything.
            dialogs.message(kAppTitle, kRestoreDiscarded, DialogIcon::Information,
                            DialogButtons::Ok);
        }
        if (!failed.empty()) {
            std::string text =
                "ERROR: no fue posible borrar estos archivos de una restauración "
                "de la configuración que quedó interrumpida:";
            for (const std::string& f : failed) {
                text += "\r" + f;
            }
            showCritical(dialogs, text);
        }
        return;
    }

    std::string text;
    std::vector<StagedFile> files;
    // A journal that cannot be read is left in place with its staged files, so the next start
    // tries again.
    if (auto ec = readFileBytes(journal, text)) {
        showCritical(dialogs,
                     "ERROR: no fue posible terminar una restauración de la configuración "
                     "que había quedado interrumpida, debido a que no se pudo leer " +
                         journal + " (" + errorText(ec) + ").");
        return;
    }
    // A damaged journal stops the restore before any rename, and it is kept as it is.
    if (!parseJournal(text, files)) {
        showCritical(dialogs,
                     "ERROR: no fue posible terminar una restauración de la configuración "
                     "que había quedado interrumpida, debido a que el archivo " +
                         journal + " está dañado.");
        return;
    }
    const CommitResult result = applyJournal(configDirectory, files, ops);
    // applyJournal removes the journal only on success, so a failure here is retried at the next
    // start.
    if (result.error) {
        showCritical(dialogs,
                     "ERROR: no fue posible terminar una restauración de la configuración "
                     "que había quedado interrumpida, debido a que no se pudo reemplazar " +
                         result.failed + " (" + errorText(result.error) +
                         "). Se intentará de nuevo la próxima vez que se abra el "
                         "programa.");
        return;
    }
    dialogs.message(kAppTitle, kRestoreFinished, DialogIcon::Information, DialogButtons::Ok);
}

}  // namespace torva
