/*
 * Loads a profile's configuration file into the config record and saves it back. The file holds
 * one value a line in slot order, with the two password slots encoded, followed by three trailing
 * lines (local host name, local address, program version) that loading never reads back.
 * CargaConfiguracion reads the profile's settings file first, then the lines; a missing file
 * starts edit mode over an empty profile, while an unreadable one is left untouched.
 * GrabaConfiguracion writes the line file and then the settings file, and refuses to replace a
 * file that exists but cannot be read.
 */
#include "profiles/ConfigFile.h"

#include <vector>

#include "platform/Ansi.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "profiles/EditMode.h"
#include "profiles/ErrorText.h"
#include "profiles/OneLine.h"
#include "profiles/ProfileSettingsFile.h"
#include "profiles/SecretCodec.h"
#include "profiles/ServerChoice.h"
#include "profiles/SignFlag.h"

namespace torva {
namespace {

// The two slots kept encoded on disk: decodeSecret on load, encodeSecret on save.
bool isSecretSlot(int i) {
    return i == slot::kPassword || i == slot::kKeyPassword;
}

// A missing file is treated as a new profile: after the double beep and warning, the host and
// password fields are shown, edit mode is switched, and the record is marked modified.
void takeMissingFilePath(const ProfileContext& ctx) {
    ctx.dialogs.beep();
    ctx.dialogs.beep();
    showCritical(ctx.dialogs,
                 "No se encontró el archivo de configuración de la patente. Capture y guarde la "
                 "configuración, o comuníquese al Centro de Prevalidación TORVA.");
    ctx.edit.showHostAndPassword();
    AlternaEdicion(ctx);
    ctx.config.setModified(true);
}

void showHost(Captions& captions, const HostIdentity& host) {
    captions.set(Caption::LocalNameLabel, host.name);
    captions.set(Caption::LocalAddressLabel, host.address);
}

}  // namespace

// For example, index 3 gives "odbc3.reg" joined to the configuration directory.
std::string configFilePath(const std::string& configDirectory, int profileIndex) {
    return joinPath(configDirectory, "odbc" + std::to_string(profileIndex) + ".reg");
}

namespace {

// The profile's own settings. One that cannot be read keeps the connection
// secure: never plain FTP for a profile that may have asked for TLS.
void loadProfileSettings(const ProfileContext& ctx, const std::string& configPath) {
    const std::string path = settingsPathFor(configPath);
    ProfileSettings settings;
    if (const auto ec = readProfileSettings(path, settings)) {
        // Secure is set on and no authority file is given, so the connection still asks for TLS.
        settings = {true, {}};
        showCritical(ctx.dialogs, "No fue posible leer el archivo \"" + path +
                                      "\": " + errorText(ec) +
                                      ". La conexión con el servidor será segura (TLS).");
    }
    ctx.config.loadSettings(std::move(settings));
}

}  // namespace

void CargaConfiguracion(const ProfileContext& ctx, const std::string& path,
                        const HostIdentity& host) {
    ctx.captions.set(Caption::Evento, "Cargando configuración...");
    loadProfileSettings(ctx, path);
    std::vector<std::string> lines;
    // A missing file is not an error here; the host labels are still filled, as on every return of
    // this function.
    if (!pathExists(path)) {
        showHost(ctx.captions, host);
        takeMissingFilePath(ctx);
        return;
    }
    if (const auto ec = readAnsiLines(path, lines)) {
        // Not a new profile: the file is kept as it is and no edit mode is offered over it.
        showHost(ctx.captions, host);
        showCritical(ctx.dialogs, "No fue posible leer el archivo de configuración \"" + path +
                                      "\": " + errorText(ec) +
                                      ". El archivo no se modificará; cierre el programa, revise "
                                      "el archivo o comuníquese al Centro de Prevalidación TORVA.");
        ctx.captions.set(Caption::Evento, "No fue posible leer la configuración");
        return;
    }
    ConfigRecord& config = ctx.config;
    // Lines map to slots by position; lines past slot::kCount (the trailing host and version
    // lines) are ignored, and a short file leaves the remaining slots as they were.
    for (int i = 0; i < slot::kCount && i < static_cast<int>(lines.size()); ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        if (isSecretSlot(i)) {
            config.set(i, decodeSecret(line));
        } else if (i == slot::kSign) {
            // Setting the box runs its handler: no signing without key, certificate and phrase.
            ChkFirmar_Click(ctx, leadingNumber(line) == 1.0);
        } else if (ConfigRecord::isFlagSlot(i)) {
            // Setting the check box writes its state back into the slot.
            config.setFlag(i, leadingNumber(line) == 1.0);
        } else if (i == slot::kRecord500Length && !isNumeric(line)) {
            // A record length that is not numeric is replaced by "24" rather than kept.
            config.set(i, "24");
        } else {
            config.set(i, line);
        }
    }
    config.setModified(true);
    // When the host slot differs from the primary server slot, the secondary server option is
    // selected.
    if (config.get(slot::kHost) != config.get(slot::kPrimaryServer)) {
        SeleccionaServidor(ctx, ServerOption::Secundario);
    }
    showHost(ctx.captions, host);
    ctx.gauges.setProgress(0);
    ctx.captions.set(Caption::Evento, "Listo para Iniciar");
}

bool GrabaConfiguracion(const ProfileContext& ctx, const std::string& path) {
    ctx.captions.set(Caption::Evento, "Grabando configuración...");
    auto fail = [&](const std::string& why) {
        showCritical(ctx.dialogs, "No fue posible grabar la configuración en \"" + path +
                                      "\": " + why + ". La configuración no se guardó.");
        ctx.captions.set(Caption::Evento, "No se guardó la configuración");
        return false;
    };
    // A file that exists but cannot be read was never loaded: it is not replaced.
    if (pathExists(path)) {
        std::string bytes;
        // The bytes are read only to prove the file is readable, and are then dropped.
        if (const auto ec = readFileBytes(path, bytes)) {
            return fail("el archivo existe pero no se puede leer (" + errorText(ec) + ")");
        }
    }
    // One value a line: a pasted line break must not shift the later slots.
    std::vector<std::string> lines;
    // kCount slots plus the three trailing lines.
    lines.reserve(slot::kCount + 3);
    for (int i = 0; i < slot::kCount; ++i) {
        const std::string value = oneLine(ctx.config.get(i));
        lines.push_back(isSecretSlot(i) ? encodeSecret(value) : value);
    }
    // The host labels and the version line follow the slots; loading stops at kCount and does not
    // read them back.
    lines.push_back(oneLine(ctx.captions.get(Caption::LocalNameLabel)));
    lines.push_back(oneLine(ctx.captions.get(Caption::LocalAddressLabel)));
    lines.push_back(kProgramVersionLine);
    if (const auto ec = writeAnsiLines(path, lines)) {
        return fail(errorText(ec));
    }
    const std::string settings = settingsPathFor(path);
    // The line file has already been written at this point, so a failure here still returns false
    // with the new lines on disk.
    if (const auto ec = writeProfileSettings(settings, ctx.config.settings())) {
        showCritical(ctx.dialogs, "No fue posible grabar la configuración en \"" + settings +
                                      "\": " + errorText(ec) + ". La configuración no se guardó.");
        ctx.captions.set(Caption::Evento, "No se guardó la configuración");
        return false;
    }
    return true;
}

}  // namespace torva
