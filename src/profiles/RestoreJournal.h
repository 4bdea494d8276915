#pragma once

#include <string>
#include <system_error>
#include <vector>

#include "platform/FileOps.h"
#include "platform/OperatorDialogs.h"

// A restore puts its files in place as one step. Each file is first staged
// beside its target and forced to the disk; then a journal naming the pairs
// is written and forced to the disk, each staged file is renamed over its
// target and the journal is removed. A journal found at start-up means the
// renames were cut short, and they are finished; staged files without one
// are a restore cut short before it changed anything, and are removed.
namespace torva {

inline constexpr const char* kRestoreJournalName = "restaura.journal";
inline constexpr const char* kRestoreFinished =
    "Se terminó una restauración de la configuración que había quedado interrumpida.";
inline constexpr const char* kRestoreDiscarded =
    "Una restauración de la configuración quedó interrumpida antes de aplicarse; la "
    "configuración no cambió. Si desea restaurarla, vuelva a recuperar la configuración.";

// The name a restore stages the new contents of target under, beside it.
std::string stagedPathFor(const std::string& target);

// A staged file and the file it replaces, both named inside the
// configuration directory. No staged name: the target is removed.
struct StagedFile {
    std::string staged;
    std::string target;
};

// Copies from to the staged name of target and forces it to the disk,
// adding the pair to files.
std::error_code stageCopy(const std::string& from, const std::string& target,
                          std::vector<StagedFile>& files, const FileOps& ops = systemFileOps());

// Adds the removal of target, when it exists, to the step.
void stageRemoval(const std::string& target, std::vector<StagedFile>& files);

// Removes the staged files of a restore given up before its journal.
void discardStaged(const std::string& configDirectory, const std::vector<StagedFile>& files);

struct CommitResult {
    std::error_code error;
    // Once the journal is written a failure is finished at the next start;
    // before it, the staged files are removed and nothing has changed.
    bool journalWritten = false;
    std::string failed;  // the file the error is about
};

// Puts the staged files in place as one step; the profile list among them
// is left read-only.
CommitResult commitStaged(const std::string& configDirectory, const std::vector<StagedFile>& files,
                          const FileOps& ops = systemFileOps());

// At start-up, before the profile list is read: finishes a restore whose
// journal is there or removes the staged files of one that has none, and
// tells the operator.
void finishInterruptedRestore(const std::string& configDirectory, OperatorDialogs& dialogs,
                              const FileOps& ops = systemFileOps());

}  // namespace torva
