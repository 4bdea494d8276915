#include "cycle/RegresaArchivosRutas.h"

#include <algorithm>
#include <optional>

#include "cycle/FaultFile.h"
#include "cycle/MismaCarpeta.h"
#include "names/FileNames.h"
#include "names/SentRegistry.h"
#include "names/WorkDirs.h"
#include "platform/FileSystem.h"
#include "platform/FolderIndex.h"
#include "platform/Paths.h"

namespace torva {
namespace {

// The file name of a list entry, before the time.
std::string nombreDeEntrada(const std::string& entry) {
    const std::size_t separator = entry.find(" - ");
    return entry.substr(0, separator);
}

// Copies the sent files that changed back to their routes; what failed goes to errors.
void copySignedFilesBack(CycleContext& ctx, std::vector<std::string>& errors) {
    const std::vector<std::string>& routes = ctx.lists.get(ListId::EnvioLocal);
    const std::vector<std::string>& letters = ctx.lists.get(ListId::ArchivosE);
    const std::vector<std::string>& sent = ctx.lists.get(ListId::Enviados);
    const std::string& send = ctx.config.get(slot::kSendDir);
    const std::string registry = workDirs(ctx.config).registry;
    std::optional<FolderIndex> sendIndex;
    const std::size_t count = std::min(routes.size(), letters.size());
    for (std::size_t k = 0; k < count; ++k) {
        const std::string& letter = letters[k];
        if (letter.empty() || mismaCarpeta(routes[k], send)) {
            continue;
        }
        std::optional<FolderIndex> routeIndex;
        for (const std::string& entry : sent) {
            if (!entry.starts_with(letter)) {
                continue;
            }
            const std::string name = nombreDeEntrada(entry);
            if (name.empty() || tieneControl(name) ||
                name.find_first_of("/\\") != std::string::npos) {
                continue;
            }
            if (!routeIndex) {
                routeIndex.emplace(resolvePath(routes[k]));
            }
            if (!sendIndex) {
                sendIndex.emplace(resolvePath(send));
            }
            if (!routeIndex->contains(name) || !sendIndex->contains(name)) {
                continue;
            }
            const ExactPath from = sendIndex->pathOf(name);
            const ExactPath to = routeIndex->pathOf(name);
            const auto sentTime = modificationTime(from);
            const auto routeTime = modificationTime(to);
            if (!sentTime || !routeTime || sameFileTime(*sentTime, *routeTime)) {
                continue;
            }
            if (copyFileKeepTime(from, to)) {
                errors.push_back("ERROR, no se pudo copiar " + from.str() + " a " + routes[k]);
                // Its content went out signed: recorded as it stands in the
                // route, it is not collected and sent again while unchanged.
                if (appendRegistryLine(registry, name, *routeTime)) {
                    errors.push_back("ERROR, no se pudo escribir en " + registry);
                }
            }
        }
    }
}

}  // namespace

void RegresaArchivosRutas(CycleContext& ctx) {
    // Folder work, off the window's thread; its failures are told after.
    std::vector<std::string> errors;
    ctx.blocking([&] { copySignedFilesBack(ctx, errors); });
    for (std::string& error : errors) {
        ctx.captions.set(Caption::Evento, error);
        recordFault(ctx, "Rutas", "", std::move(error));
    }
}

}  // namespace torva
