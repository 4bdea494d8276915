#include "cycle/DepuraArchivos.h"

#include <filesystem>
#include <functional>

#include "cycle/FaultFile.h"
#include "cycle/MismaCarpeta.h"
#include "cycle/PatenteFiles.h"
#include "cycle/PurgeRules.h"
#include "logview/DailyLog.h"
#include "names/WorkDirs.h"
#include "platform/Ansi.h"
#include "platform/FileSystem.h"
#include "platform/FolderIndex.h"
#include "platform/Paths.h"
#include "profiles/ConfigChecks.h"

namespace torva {
namespace {

// A name of a listing, with its Windows-1252 form for the tests by position.
struct Candidate {
    const DirEntry& entry;
    std::string ansi;
};

using Rule = std::function<bool(const Candidate&)>;

class Purge {
  public:
    explicit Purge(CycleContext& ctx)
        : ctx_(ctx),
          patente_(utf8ToAnsi(ctx.config.patente())),
          today_(ctx.julianDay),
          receive_(resolvePath(ctx.config.get(slot::kReceiveDir))) {}

    const std::string& patente() const { return patente_; }
    int today() const { return today_; }
    const std::string& receive() const { return receive_; }

    // Kept for end(), which records them on the window's thread.
    void fail(std::string text) { failures_.push_back(std::move(text)); }

    // Each failure goes to the day's fault file and stays in view.
    void end() {
        for (std::string& failure : failures_) {
            recordFault(ctx_, "Depuración", "", std::move(failure));
        }
        ctx_.captions.set(Caption::Evento, failures_.empty() ? std::string("Listo para iniciar")
                                                             : faultSummary(ctx_.cycle.faults));
    }

    // The entries of a folder, listed once; a missing folder has none.
    std::vector<DirEntry> list(const std::string& directory) {
        std::vector<DirEntry> entries;
        if (!isDirectory(directory)) {
            return entries;
        }
        std::error_code ec;
        entries = listDirectoryWithAttributes(directory, ec);
        if (ec) {
            fail("ERROR: No se pudo leer el directorio " + directory);
        }
        return entries;
    }

    void remove(const std::string& path) {
        if (removeFile(path)) {
            fail("ERROR, no se pudo borrar " + path);
        }
    }

    // A file of a listing, by its name as listed and known to be writable: no
    // further look-up.
    void removeListed(const std::string& directory, const DirEntry& entry) {
        const std::string path = joinPath(directory, entry.name);
        std::error_code ec;
        std::filesystem::remove(toFsPath(path), ec);
        if (ec) {
            fail("ERROR, no se pudo borrar " + path);
        }
    }

    // Deletes the writable files of the folder that the rule names.
    void deleteWhere(const std::string& folder, const Rule& rule) {
        const std::string directory = resolvePath(folder);
        for (const DirEntry& entry : list(directory)) {
            if (entry.isDirectory || entry.readOnly) {
                continue;
            }
            if (rule(Candidate{entry, utf8ToAnsi(entry.name)})) {
                removeListed(directory, entry);
            }
        }
    }

  private:
    CycleContext& ctx_;
    std::string patente_;
    int today_;
    std::string receive_;
    std::vector<std::string> failures_;
};

// The receive folder: the earlier days' responses and logs are copied to
// "Respalda" first; one that could not be copied stays.
void purgeReceiveFolder(Purge& purge) {
    const std::string& receive = purge.receive();
    const std::string backup = resolvePath(joinPath(receive, "Respalda"));
    if (!isDirectory(backup) && makeDirectory(backup)) {
        purge.fail("ERROR, no se pudo crear la carpeta " + backup);
    }
    const std::vector<DirEntry> entries = purge.list(receive);
    FolderIndex copies(backup);
    for (const DirEntry& entry : entries) {
        if (entry.isDirectory) {
            continue;
        }
        const std::string ansi = utf8ToAnsi(entry.name);
        const bool dePatente =
            esDeLaPatenteCorta(ansi, purge.patente()) ||
            (purge.patente().size() == 4 && ansi.compare(0, 4, purge.patente()) == 0);
        if (!esDeOtroDia(ansi, purge.today()) || !dePatente) {
            continue;
        }
        const std::string path = joinPath(receive, entry.name);
        if (seRespalda(ansi, purge.patente())) {
            if (copyFileKeepTime(resolveExact(path), copies.pathOf(entry.name))) {
                purge.fail("ERROR, no se pudo copiar " + entry.name + " a " + backup +
                           ", se conserva en " + receive);
                continue;
            }
            copies.added(entry.name);
        }
        if (!entry.readOnly) {
            purge.removeListed(receive, entry);
        }
    }
}

// Sent copies older than the nineteen days before today.
void purgeSentFolder(Purge& purge, const std::string& sent) {
    purge.deleteWhere(sent, [&purge](const Candidate& c) {
        const auto day = terminacionDia(c.ansi);
        return day && venceCopiaEnviada(*day, purge.today());
    });
}

}  // namespace

void DepuraArchivos(CycleContext& ctx) {
    if (!ok(RevisaDir(ctx.profiles()))) {
        return;
    }
    if (pathExists(dailyLogPath(ctx.config, ctx.julianDay))) {
        return;
    }
    const BusyCursor busy(ctx.dialogs);
    ctx.lists.clear(ListId::Enviados);
    ctx.lists.clear(ListId::Recibidos);
    ctx.lists.clear(ListId::Rechazados);

    ctx.captions.set(Caption::Evento, "Depurando archivos del día anterior");
    Purge purge(ctx);
    const WorkDirs dirs = workDirs(ctx.config);
    const bool routes = ctx.config.flag(slot::kRoutes);
    const std::string patente = ctx.config.patente();
    const std::vector<std::string> sendRoutes = ctx.lists.get(ListId::EnvioLocal);
    const std::vector<std::string> receiveRoutes = ctx.lists.get(ListId::ReciboLocal);
    // The folders' work grows with them: off the window's thread, in one go.
    ctx.blocking([&] {
        const std::string registry = resolvePath(dirs.registry);
        if (isRegularFile(registry) && !isReadOnly(registry)) {
            purge.remove(registry);
        }
        const Rule cortaDeOtroDia = [&purge](const Candidate& c) {
            return esDeOtroDia(c.ansi, purge.today()) &&
                   esDeLaPatenteCorta(c.ansi, purge.patente());
        };
        // The send folder that is also the receive folder is left to the
        // receive folder's step, which keeps the responses.
        if (!mismaCarpeta(dirs.send, dirs.receive)) {
            purge.deleteWhere(dirs.send, cortaDeOtroDia);
        }
        purge.deleteWhere(dirs.pending, cortaDeOtroDia);
        purge.deleteWhere(dirs.rejected, cortaDeOtroDia);

        if (routes) {
            const Rule letraDeOtroDia = [&purge, &patente](const Candidate& c) {
                return esDeOtroDia(c.ansi, purge.today()) && esDeLaPatente(c.entry.name, patente);
            };
            // A route that is the receive folder is purged with it, after its
            // responses are copied.
            for (const std::string& route : sendRoutes) {
                if (!mismaCarpeta(route, dirs.receive)) {
                    purge.deleteWhere(route, letraDeOtroDia);
                }
            }
            for (const std::string& route : receiveRoutes) {
                if (!mismaCarpeta(route, dirs.receive)) {
                    purge.deleteWhere(route, cortaDeOtroDia);
                }
            }
        }

        purgeReceiveFolder(purge);
        const std::string aviso = resolvePath(joinPath(purge.receive(), "aviso.txt"));
        if (isRegularFile(aviso) && !isReadOnly(aviso)) {
            purge.remove(aviso);
        }
        purgeSentFolder(purge, dirs.sent);
    });
    purge.end();
}

}  // namespace torva
