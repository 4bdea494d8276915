/*
 * Lists a folder's files for the cycle. filesOf gives the names of its plain files, sorted by
 * ordenNtfs. filesOfPatente checks the folder, lists it off the window's thread and keeps only the
 * names that belong to the configured patente.
 */
#include "cycle/PatenteFiles.h"

#include <algorithm>
#include <string_view>

#include "names/FileNames.h"
#include "platform/FileSystem.h"
#include "profiles/ConfigChecks.h"

namespace torva {

bool esDeLaPatente(const std::string& name, const std::string& patente) {
    return cumplePatente(parseName(name), patente);
}

std::vector<std::string> filesOf(const std::string& directory, std::error_code& ec) {
    ec.clear();
    std::vector<std::string> names;
    // A missing folder is no error: the list comes back empty with ec clear.
    if (!isDirectory(directory)) {
        return names;
    }
    for (DirEntry& entry : listDirectory(directory, ec)) {
        if (!entry.isDirectory) {
            names.push_back(std::move(entry.name));
        }
    }
    std::sort(names.begin(), names.end(), ordenNtfs);
    return names;
}

std::optional<std::vector<std::string>> filesOfPatente(CycleContext& ctx,
                                                       const std::string& directory) {
    // A folder that ValidaDir rejects gives nullopt, and no caption is set here.
    if (!ok(ValidaDir(directory))) {
        return std::nullopt;
    }
    std::error_code ec;
    std::vector<std::string> names;
    // filesOf runs inside ctx.blocking, and ec is read only after it returns.
    ctx.blocking([&] { names = filesOf(directory, ec); });
    if (ec) {
        ctx.captions.set(Caption::Evento, "ERROR: No se pudo leer el directorio " + directory);
        return std::nullopt;
    }
    const std::string patente = ctx.config.patente();
    std::erase_if(names, [&](const std::string& name) { return !esDeLaPatente(name, patente); });
    return names;
}

}  // namespace torva
