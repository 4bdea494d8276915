/*
 * After the operator confirms, this saves the current configuration and copies the profile list
 * and every listed profile's configuration and settings files into up to two backup folders: the
 * primary one derived from the configuration directory, and the backup folder inside the receive
 * directory. BackupCopies tries each copy in every usable folder and collects failures instead of
 * stopping; folders that cannot be used are collected as well. Any unusable folder or failed copy
 * ends in one combined message and a false result, and only a complete backup clears the record's
 * modified mark.
 */
#include "profiles/HaceRespaldo.h"

#include <algorithm>
#include <vector>

#include "names/WorkDirs.h"
#include "platform/Ansi.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "profiles/ConfigFile.h"
#include "profiles/ErrorText.h"
#include "profiles/ProfileStore.h"
#include "profiles/Respaldo.h"

namespace torva {
namespace {

constexpr const char* kPregunta =
    "!Precaución!, si respalda la configuración actual se eliminará toda configuración "
    "anterior. ¿Desea continuar?.";

// Makes the folder when missing; the error when it is not there afterwards.
std::error_code ensureFolder(const std::string& path) {
    // The second isDirectory check matters because makeDirectory can report success without a
    // folder existing afterwards; that case is reported as not_a_directory.
    if (isDirectory(path)) {
        return {};
    }
    if (auto ec = makeDirectory(path)) {
        return ec;
    }
    return isDirectory(path) ? std::error_code{} : std::make_error_code(std::errc::not_a_directory);
}

// Copies into every usable backup folder; each copy that fails is named.
struct BackupCopies {
    // Only the folders that ensureFolder made usable.
    std::vector<std::string> folders;
    // Each entry is the target path with its error text, ready for the final message.
    std::vector<std::string> failed;

    // A failure in one folder does not stop the copy into the others.
    void copy(const std::string& from, const std::string& name) {
        for (const std::string& folder : folders) {
            const std::string to = joinPath(folder, name);
            if (auto ec = copyFileKeepTime(from, to)) {
                failed.push_back(to + " (" + errorText(ec) + ")");
            }
        }
    }

    // A copy of an earlier backup that the profile no longer has.
    void remove(const std::string& name) {
        for (const std::string& folder : folders) {
            const std::string path = joinPath(folder, name);
            if (!pathExists(path)) {
                continue;
            }
            if (auto ec = removeFile(path)) {
                failed.push_back(path + " (" + errorText(ec) + ")");
            }
        }
    }
};

// Each line is prefixed with "\r", so {"a", "b"} gives "\ra\rb", one line each under the heading
// it is appended to.
std::string joinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += "\r" + line;
    }
    return text;
}

}  // namespace

bool HaceRespaldo(const ProfileContext& ctx, const std::string& configDirectory,
                  const std::string& configPath) {
    // Declining shows the cancelled message and returns before anything is written.
    if (!askYesNo(ctx.dialogs, kPregunta)) {
        ctx.dialogs.message(kAppTitle, kProcesoCancelado, DialogIcon::None, DialogButtons::Ok);
        return false;
    }
    const BusyCursor busy(ctx.dialogs);
    BackupCopies copies;
    std::vector<std::string> unusable;
    const std::string primary = primaryBackupFolder(configDirectory);
    // A primary folder that cannot be made is recorded, and the backup goes on into the other
    // folder.
    if (auto ec = ensureFolder(primary)) {
        unusable.push_back(primary + " (" + errorText(ec) + ")");
    } else {
        copies.folders.push_back(primary);
    }

    const ProfileStore store(configDirectory);
    // The list is checked before the save, so a missing or unreadable list stops the backup with
    // nothing written.
    if (!store.listExists()) {
        showCritical(ctx.dialogs,
                     "ERROR: Imposible continuar debido que no se encontró el archivo de las "
                     "patentes " +
                         configDirectory + "/Usuarios.dat.");
        return false;
    }
    std::vector<std::string> keys;
    if (auto ec = store.readKeys(keys)) {
        showCritical(ctx.dialogs, "ERROR: No fue posible leer el archivo de las patentes " +
                                      store.listPath() + " (" + errorText(ec) + ").");
        return false;
    }
    // A failed save has told the operator; the backup would miss the edits.
    if (!GrabaConfiguracion(ctx, configPath)) {
        return false;
    }

    // The receive folder's copy: its "Respalda" is made when missing, never
    // the receive folder itself.
    const std::string receive = ctx.config.get(slot::kReceiveDir);
    const std::string secondary = workDirs(ctx.config).backup;
    if (receive.empty() || !isDirectory(receive)) {
        unusable.push_back(secondary + " (no existe el directorio de recepción)");
    } else if (auto ec = ensureFolder(secondary)) {
        unusable.push_back(secondary + " (" + errorText(ec) + ")");
    } else {
        copies.folders.push_back(secondary);
    }

    copies.copy(store.listPath(), kProfileFileName);
    // At most kMaxProfiles keys are backed up; any further keys are skipped.
    const std::size_t profiles = std::min(keys.size(), kMaxProfiles);
    for (std::size_t k = 0; k < profiles; ++k) {
        const std::string file = store.configPath(k);
        // A missing configuration file is shown on its own, and the loop goes on with the next
        // profile.
        if (!isRegularFile(file)) {
            showCritical(ctx.dialogs,
                         "ERROR: No fue posible terminar el respaldo debido a que no se encontró "
                         "el archivo de configuración de la Patente " +
                             patenteOf(keys[k]));
            continue;
        }
        // The configuration file is stored under its bare index, for example profile 3 as "3".
        copies.copy(file, std::to_string(k));
        const std::string settings = store.settingsPath(k);
        if (isRegularFile(settings)) {
            copies.copy(settings, backupSettingsName(k));
        } else {
            // Without a settings file, an older backup copy of one is deleted so that the backup
            // matches the profile.
            copies.remove(backupSettingsName(k));
        }
    }

    if (!unusable.empty() || !copies.failed.empty()) {
        std::string text = "ERROR: El respaldo quedó incompleto.";
        if (!unusable.empty()) {
            text += "\rNo fue posible usar la carpeta de respaldo:" + joinedLines(unusable);
        }
        if (!copies.failed.empty()) {
            text += "\rNo fue posible copiar:" + joinedLines(copies.failed);
        }
        showCritical(ctx.dialogs, text);
        return false;
    }
    // Reached only when every folder was usable and every copy succeeded.
    ctx.config.setModified(false);
    return true;
}

}  // namespace torva
