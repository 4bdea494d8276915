/*
 * Gathers the day's new files from the extra routes into the send folder. Routes and their letters
 * are paired by index. A route's plain file is kept only when its day, patente, letter and send
 * letters match and the registry holds no entry with its name and modification time; kept files
 * are copied with their times. Failures are gathered during the folder work and only afterwards
 * shown in Evento and recorded as faults.
 */
#include "cycle/RecogeRutasAdicionales.h"

#include <algorithm>
#include <optional>

#include "cycle/FaultFile.h"
#include "cycle/MismaCarpeta.h"
#include "names/FileNames.h"
#include "names/WorkDirs.h"
#include "platform/Ansi.h"
#include "platform/FileSystem.h"
#include "platform/FolderIndex.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace torva {
namespace {

// The wider patente test: at the name's place for the patente, or at its start.
bool cumplePatenteRuta(const std::string& ansiName, const NameParts& parts,
                       const std::string& patente, const std::string& ansiPatente) {
    // Either test is enough: the patente field of the parsed name, or the name's first four bytes
    // in ANSI form matching the patente in ANSI form.
    return cumplePatente(parts, patente) ||
           (ansiName.size() >= 4 && ansiName.compare(0, 4, ansiPatente) == 0);
}

bool cumpleRuta(const std::string& name, const std::string& letter, const std::string& ansiName,
                const std::string& ansiPatente) {
    if (name.empty()) {
        return false;
    }
    const std::string first = name.substr(0, 1);
    // Only the first byte counts: with letter "e", names starting with "e" or "E" match. A name
    // that opens with the patente matches whatever its letter.
    return first == letter || asciiLower(first) == letter ||
           (ansiName.size() >= 4 && ansiName.compare(0, 4, ansiPatente) == 0);
}

// Copies the routes' new files into the send folder; what failed goes to errors.
void collectRouteFiles(CycleContext& ctx, const SentRegistry& registry,
                       std::vector<std::string>& errors) {
    const std::vector<std::string>& routes = ctx.lists.get(ListId::EnvioLocal);
    const std::vector<std::string>& letters = ctx.lists.get(ListId::ArchivosE);
    const std::string& send = ctx.config.get(slot::kSendDir);
    const std::string patente = ctx.config.patente();
    const std::string ansiPatente = utf8ToAnsi(patente);
    const std::string& sendLetters = ctx.config.get(slot::kSendLetters);
    std::optional<FolderIndex> sendIndex;
    // A route with no letter in ArchivosE, or a letter with no route, is never scanned.
    const std::size_t count = std::min(routes.size(), letters.size());
    for (std::size_t k = 0; k < count; ++k) {
        const std::string& route = routes[k];
        const std::string directory = resolvePath(route);
        if (!isDirectory(directory)) {
            continue;
        }
        const bool esEnvio = mismaCarpeta(route, send);
        std::error_code ec;
        const std::vector<DirEntry> entries = listDirectory(directory, ec);
        // An unreadable route is reported, and whatever entries came back are still walked.
        if (ec) {
            errors.push_back("ERROR: No se pudo leer el directorio " + route);
        }
        for (const DirEntry& entry : entries) {
            const std::string& n = entry.name;
            if (entry.isDirectory || tieneControl(n)) {
                continue;
            }
            const NameParts parts = parseName(n);
            const std::string ansi = utf8ToAnsi(n);
            if (!cumpleDia(parts, ctx.julianDay) ||
                !cumplePatenteRuta(ansi, parts, patente, ansiPatente) ||
                !cumpleRuta(n, letters[k], ansi, ansiPatente) || !cumpleLetra(n, sendLetters)) {
                continue;
            }
            const std::string path = joinPath(directory, n);
            const auto modified = modificationTime(path);
            // A file with no time, or whose lowercased name is already registered with this very
            // time, is skipped, so an unchanged file is not collected again.
            if (!modified || registry.holdsFile(asciiLower(n), *modified)) {
                continue;
            }
            if (esEnvio) {
                continue;  // the send folder itself: nothing to copy
            }
            // The send folder's index is built once, at the first copy, and is then shared by all
            // routes.
            if (!sendIndex) {
                sendIndex.emplace(resolvePath(send));
            }
            // A nonzero result is a failed copy: it is reported, and the index is not told of the
            // name.
            if (copyFileKeepTime(resolveExact(path), sendIndex->pathOf(n))) {
                errors.push_back("ERROR, no se pudo copiar " + path + " a " + send);
                continue;
            }
            sendIndex->added(n);
        }
    }
}

}  // namespace

void RecogeRutasAdicionales(CycleContext& ctx, const SentRegistry& registry) {
    // Folder work, off the window's thread; its failures are told after.
    std::vector<std::string> errors;
    ctx.blocking([&] { collectRouteFiles(ctx, registry, errors); });
    // Each error replaces Evento in turn, so the last one stays in view; all of them go to the
    // fault record as "Rutas".
    for (std::string& error : errors) {
        ctx.captions.set(Caption::Evento, error);
        recordFault(ctx, "Rutas", "", std::move(error));
    }
}

}  // namespace torva
