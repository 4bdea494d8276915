/*
 * Restores the profile list and each profile's configuration and settings files from a backup
 * folder, after the operator confirms. It takes the folder from backupFolder, reads the list of
 * keys in it, and for each key checks with matchesKey that the numbered backup file belongs to
 * that key before staging it and its settings file. The list itself is staged last, and
 * commitStaged then puts every staged file in place. A staging failure discards what was staged so
 * far and reports that nothing changed. A commit failure after the journal is written is reported
 * as finished at the next start.
 */
#include "profiles/RecuperaConfiguracion.h"

#include <algorithm>
#include <vector>

#include "names/WorkDirs.h"
#include "platform/Ansi.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "profiles/ErrorText.h"
#include "profiles/ProfileStore.h"
#include "profiles/Respaldo.h"
#include "profiles/RestoreJournal.h"

namespace torva {
namespace {

// Shown by askYesNo before any file is read. A "no" answer is the only path that returns false.
constexpr const char* kPregunta =
    "!Precación!\r"
    "Recuperar la configuración del respaldo elimina la configuración, si desea cancelar "
    "presione 'NO', para continuar:\r"
    "1.- Asegúrese de solo tener una vez abierto el programa de TORVAVal, si lo tiene abierto con "
    "otras Patentes ciérrelo.\r"
    "2.- Presione Yes/Si para continuar.\r"
    "3.- El sistema restaurará la configuración y se cerrará\r"
    "4.- Una vez que se cierre el programa ya podrá abrirlo con la configuración restaurada.";

// The backup folder that holds a profile list: the configuration
// directory's first, then the receive directory's; empty when neither does.
std::string backupFolder(const ProfileContext& ctx, const std::string& configDirectory) {
    const std::string primary = primaryBackupFolder(configDirectory);
    if (isRegularFile(joinPath(primary, kProfileFileName))) {
        return primary;
    }
    // The receive directory is tried only when its slot holds a value, and its backup folder comes
    // from workDirs.
    if (!ctx.config.get(slot::kReceiveDir).empty()) {
        const std::string secondary = workDirs(ctx.config).backup;
        if (isRegularFile(joinPath(secondary, kProfileFileName))) {
            return secondary;
        }
    }
    return {};
}

// The backup file of a key: present and holding the key's patente as the
// last 4 characters of its second line, the user.
bool matchesKey(const std::string& file, const std::string& key) {
    std::vector<std::string> lines;
    // readAnsiLines yields a truthy error code on failure. A missing or unreadable file, or one
    // with fewer than two lines, counts as not matching.
    if (!isRegularFile(file) || readAnsiLines(file, lines) || lines.size() < 2) {
        return false;
    }
    // Only the last 4 characters are compared. For example, key "AB1234" matches a second line
    // "usuario1234", and so would any other key ending in "1234".
    return patenteOf(lines[1]) == patenteOf(key);
}

// Nothing was replaced: the operator is told what could not be done.
void reportUnchanged(OperatorDialogs& dialogs, const std::string& file, const std::error_code& ec) {
    // Used only while nothing has been renamed: before commitStaged, or when it failed before
    // writing its journal.
    showCritical(dialogs,
                 "ERROR: no fue posible restaurar la configuración, debido a que no se "
                 "pudo preparar el archivo " +
                     file + " (" + errorText(ec) + "). No se modificó ningún archivo.");
}

}  // namespace

bool RecuperaConfiguracion(const ProfileContext& ctx, const std::string& configDirectory,
                           const FileOps& ops) {
    if (!askYesNo(ctx.dialogs, kPregunta)) {
        ctx.dialogs.message(kAppTitle, kProcesoCancelado, DialogIcon::None, DialogButtons::Ok);
        return false;
    }
    const std::string folder = backupFolder(ctx, configDirectory);
    // A missing backup still returns true, because the operator confirmed. The main window then
    // closes as it does after a restore.
    if (folder.empty()) {
        showCritical(ctx.dialogs,
                     "ERROR: no fue posible restaurar la configuración, debido a que no se "
                     "encontraron los archivos de respaldo.");
        return true;
    }
    const std::string backupList = joinPath(folder, kProfileFileName);
    std::vector<std::string> keys;
    if (auto ec = readAnsiLines(backupList, keys)) {
        showCritical(ctx.dialogs,
                     "ERROR: no fue posible restaurar la configuración, debido a "
                     "que no se pudo leer el archivo de respaldo " +
                         backupList + " (" + errorText(ec) + "). No se modificó ningún archivo.");
        return true;
    }

    // Every file is staged first, then all are put in place as one step.
    const ProfileStore store(configDirectory);
    std::vector<StagedFile> staged;
    // A profile past the last index the window can hold has no configuration file.
    const std::size_t profiles = std::min(keys.size(), kMaxProfiles);
    for (std::size_t k = 0; k < profiles; ++k) {
        const std::string file = backupConfigPath(folder, k);
        // A profile whose backup does not match is skipped with a message. Its current
        // configuration file is not staged, so it stays as it is.
        if (!matchesKey(file, keys[k])) {
            showCritical(ctx.dialogs,
                         "ERROR: no se encontró el archivo de respaldo de la Patente " +
                             patenteOf(keys[k]) + ".");
            continue;
        }
        // Any failure here discards every file staged so far, so the configuration directory keeps
        // no staged files from this attempt.
        if (auto ec = stageCopy(file, store.configPath(k), staged, ops)) {
            discardStaged(configDirectory, staged);
            reportUnchanged(ctx.dialogs, store.configPath(k), ec);
            return true;
        }
        // The settings file as backed up with it; none in the backup: none after.
        const std::string settings = joinPath(folder, backupSettingsName(k));
        // With no settings file in the backup, the current one is staged for removal, so the
        // restored profile does not keep settings from after the backup. stageRemoval adds nothing
        // when there is no current file.
        if (!isRegularFile(settings)) {
            stageRemoval(store.settingsPath(k), staged);
        } else if (auto ec = stageCopy(settings, store.settingsPath(k), staged, ops)) {
            discardStaged(configDirectory, staged);
            reportUnchanged(ctx.dialogs, store.settingsPath(k), ec);
            return true;
        }
    }
    // The list is staged after every profile file, so it is also the last pair in the journal.
    if (auto ec = stageCopy(backupList, store.listPath(), staged, ops)) {
        discardStaged(configDirectory, staged);
        reportUnchanged(ctx.dialogs, store.listPath(), ec);
        return true;
    }
    const CommitResult result = commitStaged(configDirectory, staged, ops);
    // Without a journal, commitStaged has already discarded the staged files and renamed nothing.
    if (result.error && !result.journalWritten) {
        reportUnchanged(ctx.dialogs, result.failed, result.error);
    } else if (result.error) {
        showCritical(ctx.dialogs,
                     "ERROR: la restauración de la configuración quedó incompleta, debido a que "
                     "no se pudo reemplazar el archivo " +
                         result.failed + " (" + errorText(result.error) +
                         "). Se terminará la próxima vez que se abra el programa.");
    }
    // Reached after skipped profiles and commit failures too.
    return true;
}

}  // namespace torva
