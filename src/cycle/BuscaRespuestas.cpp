#include "cycle/BuscaRespuestas.h"

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "cycle/DistribuyeRespuestas.h"
#include "cycle/FaultFile.h"
#include "cycle/NombreRespuesta.h"
#include "cycle/PatenteFiles.h"
#include "logview/DailyLog.h"
#include "names/FileNames.h"
#include "names/WorkDirs.h"
#include "platform/DateText.h"
#include "platform/FileSystem.h"
#include "platform/FolderIndex.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "transport/FtpSession.h"

namespace torva {
namespace {

constexpr const char* kSearch = "Búsqueda de respuesta";

void setEvento(CycleContext& ctx, std::string text) {
    ctx.captions.set(Caption::Evento, std::move(text));
}

// What the server shows in "ENV/", listed once per search.
struct PublishedResponses {
    enum class State { NotListed, Listed, NoListing, NoConnection } state = State::NotListed;
    // Folded, as the server may not keep case -> the name as listed.
    std::unordered_map<std::string, std::string> names;
};

void listPublished(FtpSession& session, PublishedResponses& published) {
    if (const ConnectCode c = ConnectToHost(session); !ok(c)) {
        session.captions.set(Caption::Evento, "ERROR en conexión " + std::to_string(codeNumber(c)));
        published.state = PublishedResponses::State::NoConnection;
        return;
    }
    std::vector<std::string> names;
    if (!ok(session.client.ListNames("ENV", names))) {
        // Refused: one download attempt per marker instead. Timed out: the
        // session is gone and the markers wait for the next pass.
        published.state = session.client.IsConnected() ? PublishedResponses::State::NoListing
                                                       : PublishedResponses::State::NoConnection;
        return;
    }
    for (std::string& name : names) {
        published.names.emplace(foldName(name), std::move(name));
    }
    published.state = PublishedResponses::State::Listed;
}

// What a download of an absent response shows.
std::string pendingText(CycleContext& ctx, const std::string& remotePath) {
    const int n = numLetras(std::string_view(remotePath).substr(0, 1), ctx.letterOffset);
    return "Pendiente - " + rightChars(remotePath, static_cast<std::size_t>(std::max(n, 0)));
}

// A response fetched, waiting for the batch's commit.
struct Fetched {
    std::string marker;
    std::string name;
    std::string local;
};

// One marker's download in a run of them made in one go off the window's
// thread; the texts the window shows for it are set when the run is back.
struct Download {
    std::size_t marker;  // index among the listed markers
    std::string remotePath;
    std::string local;
    bool made = false;
    FtpCode code = ftp::kOk;
    bool connected = true;
};

// What the batch's commit leaves to the window: in order, the status
// texts, the failed names and the received entries.
struct Effect {
    enum class Kind { Evento, Failed, Received } kind;
    std::string text;
};

// The fetched responses reach the disk together and are moved under the
// name as written; the log gets the batch's lines, forced to disk, and only
// then do their markers go: a stop at any point leaves at worst a response
// fetched and recorded again, never one missing from the record. An empty
// response is removed and its marker stays.
std::vector<Effect> recordBatch(FtpClient& ftp, const std::vector<Fetched>& fetched,
                                const std::string& receiveDir,
                                const std::vector<std::string>& wanted, const std::string& logName,
                                FolderIndex& pending, const std::string& time) {
    std::vector<Effect> effects;
    const auto evento = [&](std::string text) {
        effects.push_back({Effect::Kind::Evento, std::move(text)});
    };
    const FolderIndex receive(receiveDir, wanted);
    const ExactPath logPath = receive.pathOf(logName);
    if (appendDailyLog(logPath, {})) {
        evento("ERROR, no se pudo abrir " + logPath.str());
    }
    std::set<std::string> notCommitted;
    if (!ok(ftp.CommitDownloadBatch())) {
        for (const FtpFileFailure& f : ftp.LastReport().failedFiles) {
            notCommitted.insert(f.name);
        }
        if (notCommitted.empty()) {
            for (const Fetched& r : fetched) {
                notCommitted.insert(r.local);
            }
        }
    }
    std::vector<const Fetched*> arrived;
    for (const Fetched& r : fetched) {
        if (notCommitted.count(r.local) != 0) {
            evento("ERROR, no se pudo escribir " + r.local);
            effects.push_back({Effect::Kind::Failed, r.name});  // the marker stays
            continue;
        }
        // Fetched under the name as written: an older file under another
        // case is the same file to the operator, and is replaced.
        const ExactPath place = receive.pathOf(r.name);
        if (place.str() != r.local && moveFileReplace(resolveExact(r.local), place)) {
            (void)removeFile(r.local);
            evento("ERROR, no se pudo escribir " + place.str());
            effects.push_back({Effect::Kind::Failed, r.name});
            continue;
        }
        const auto size = fileSize(place);  // none for a file gone or not a file
        if (!size) {
            continue;  // the marker stays
        }
        if (*size == 0) {
            // Empty: removed, and the marker stays so the next search tries again.
            if (removeFile(place)) {
                evento("ERROR, no se pudo borrar " + place.str());
            }
            continue;
        }
        arrived.push_back(&r);
    }
    std::vector<std::string> lines;
    for (const Fetched* r : arrived) {
        lines.push_back(logLine(LogKind::Recibido, r->name, time));
    }
    std::error_code logged = appendDailyLog(logPath, lines);
    if (!logged && !lines.empty()) {
        logged = flushFile(logPath);
    }
    if (logged) {
        // Unrecorded: the markers stay, and the next search records them.
        evento("ERROR, no se pudo escribir en " + logPath.str());
        for (const Fetched* r : arrived) {
            effects.push_back({Effect::Kind::Failed, r->name});
        }
        return effects;
    }
    for (const Fetched* r : arrived) {
        const std::string markerPath = pending.pathOf(r->marker);
        if (removeFile(markerPath)) {
            evento("ERROR, no se pudo borrar la marca " + markerPath);
        } else {
            pending.removed(r->marker);
        }
        effects.push_back({Effect::Kind::Received, r->name});
    }
    return effects;
}

}  // namespace

void ListaPendientes(CycleContext& ctx) {
    const std::string pending = workDirs(ctx.config).pending;
    ctx.cycle.pendingListingPath = pending;
    std::error_code ec;
    std::vector<std::string> listing;
    ctx.blocking([&] { listing = filesOf(pending, ec); });
    ctx.cycle.pendingListing = std::move(listing);
    if (ec) {
        setEvento(ctx, "ERROR: No se pudo leer el directorio " + pending);
    }
}

void BuscaRespuestas(CycleContext& ctx) {
    const WorkDirs dirs = workDirs(ctx.config);
    const std::string pendingDir = resolvePath(
        ctx.cycle.pendingListingPath.empty() ? dirs.pending : ctx.cycle.pendingListingPath);
    // A copy: a marker uploaded during this pass waits for the next listing.
    const std::vector<std::string> markers = ctx.cycle.pendingListing;

    if (!markers.empty() && !ctx.transfersEnded()) {
        const std::string patente = ctx.config.patente();
        const std::string& sendLetters = ctx.config.get(slot::kSendLetters);
        const std::string& receiveLetters = ctx.config.get(slot::kReceiveLetters);
        // Each marker's parts and response name; another patente's marker,
        // or a letter that is not configured, has none.
        std::vector<NameParts> parts;
        std::vector<std::optional<std::string>> names;
        parts.reserve(markers.size());
        names.reserve(markers.size());
        const std::string logName = fileNameOf(dailyLogPath(ctx.config, ctx.julianDay));
        std::vector<std::string> wanted{logName};
        for (const std::string& marker : markers) {
            parts.push_back(parseName(marker));
            names.push_back(parts.back().patente == patente
                                ? nombreRespuesta(marker, sendLetters, receiveLetters)
                                : std::nullopt);
            if (names.back()) {
                wanted.push_back(*names.back());
            }
        }
        const std::string receiveDir = resolvePath(dirs.receive);
        std::optional<FolderIndex> pending;
        ctx.blocking([&] { pending.emplace(pendingDir); });
        FtpSession session = ctx.session();
        PublishedResponses published;
        std::vector<Fetched> fetched;
        ctx.ftp.BeginDownloadBatch();

        // The markers are walked in runs: the window decides what each one
        // needs up to the end, the run's downloads are made in one go off
        // the window's thread, and what they showed is then set in order.
        // A run stops at a lost session; the next one begins at the marker
        // that lost it, reconnecting as each download would.
        std::size_t next = 0;
        while (next < markers.size() && !ctx.transfersEnded()) {
            struct Step {
                std::size_t marker;
                std::vector<std::string> texts;
                std::optional<std::size_t> download;
                std::optional<std::string> unpublished;  // the remote path not listed
                bool failed = false;                     // not fetched, and counted so
            };
            std::vector<Step> steps;
            std::vector<Download> downloads;
            bool lastRun = true;
            for (std::size_t i = next; i < markers.size(); ++i) {
                Step step{i, {"Inicia la busqueda de repuesta"}, std::nullopt, std::nullopt};
                const NameParts& p = parts[i];
                ctx.letterOffset = p.letterOffset;
                const std::optional<std::string>& name = names[i];
                // Another patente's marker, one taken away since the
                // listing, or a letter that is not configured: it stays.
                if (p.patente != patente || !pending->contains(markers[i]) || !name) {
                    steps.push_back(std::move(step));
                    continue;
                }
                std::string remotePath = remote::responsePath(*name);
                step.texts.push_back("Buscando archivo " + *name);
                if (published.state == PublishedResponses::State::NotListed) {
                    for (std::string& text : step.texts) {
                        setEvento(ctx, std::move(text));
                    }
                    step.texts.clear();
                    listPublished(session, published);
                }
                if (published.state == PublishedResponses::State::NoConnection) {
                    ctx.faults.sessionLost = true;
                    step.failed = true;
                    steps.push_back(std::move(step));
                    break;  // every marker stays for the next search
                }
                if (published.state == PublishedResponses::State::Listed) {
                    const auto found = published.names.find(foldName(*name));
                    if (found == published.names.end()) {
                        step.unpublished = remotePath;
                        steps.push_back(std::move(step));
                        continue;
                    }
                    // Asked for as the server spells it.
                    remotePath = remote::responsePath(found->second);
                }
                if (downloads.empty() && !ctx.ftp.IsConnected()) {
                    // The session was lost by the run before: reconnected here.
                    for (std::string& text : step.texts) {
                        setEvento(ctx, std::move(text));
                    }
                    step.texts.clear();
                    if (const ConnectCode c = ConnectToHost(session); !ok(c)) {
                        step.texts.push_back("ERROR en conexión " + std::to_string(codeNumber(c)));
                        ctx.faults.sessionLost = true;
                        step.failed = true;
                        steps.push_back(std::move(step));
                        continue;
                    }
                }
                step.download = downloads.size();
                downloads.push_back({i, remotePath, joinPath(receiveDir, *name)});
                steps.push_back(std::move(step));
            }

            ctx.blocking([&] {
                for (Download& d : downloads) {
                    d.code = ctx.ftp.DownloadFile(d.local, d.remotePath);
                    d.made = true;
                    d.connected = ctx.ftp.IsConnected();
                    if (!ok(d.code) && !d.connected) {
                        break;
                    }
                }
            });

            next = markers.size();
            for (Step& step : steps) {
                if (step.download && !downloads[*step.download].made) {
                    next = step.marker;  // the next run begins here
                    lastRun = false;
                    break;
                }
                ctx.letterOffset = parts[step.marker].letterOffset;
                for (std::string& text : step.texts) {
                    setEvento(ctx, std::move(text));
                }
                if (step.unpublished) {
                    setEvento(ctx, pendingText(ctx, *step.unpublished));
                }
                if (step.failed) {
                    failFile(ctx, *names[step.marker], kSearch, "sin conexión con el servidor");
                }
                if (!step.download) {
                    continue;
                }
                const std::string& name = *names[step.marker];
                const Download& d = downloads[*step.download];
                if (ok(d.code)) {
                    setEvento(ctx, "Recibido.. " + d.local);
                    fetched.push_back({markers[step.marker], name, d.local});
                    continue;
                }
                setEvento(ctx, pendingText(ctx, d.remotePath));
                if (d.code == ftp::kCancelled && ctx.cycle.stopRequested) {
                    continue;  // stopped: the marker stays, nothing failed
                }
                if (!d.connected) {
                    ctx.faults.sessionLost = true;
                    failFile(ctx, name, kSearch,
                             "se perdió la conexión, " + codeReason(codeNumber(d.code)));
                } else if (published.state == PublishedResponses::State::Listed) {
                    // Published, and still not fetched.
                    failFile(ctx, name, kSearch, codeReason(codeNumber(d.code)));
                }
            }
            if (lastRun) {
                break;
            }
        }

        const std::string time = formatTime(ctx.clock.now());
        std::vector<Effect> effects;
        ctx.blocking([&] {
            effects = recordBatch(ctx.ftp, fetched, receiveDir, wanted, logName, *pending, time);
        });
        std::string told;  // what a failure's line said before it
        for (Effect& effect : effects) {
            switch (effect.kind) {
                case Effect::Kind::Evento:
                    told = effect.text;
                    setEvento(ctx, std::move(effect.text));
                    break;
                case Effect::Kind::Failed:
                    failFile(ctx, effect.text, kSearch, told);
                    break;
                case Effect::Kind::Received:
                    ctx.lists.add(ListId::Recibidos, logEntry(effect.text, time));
                    break;
            }
        }
    }

    if (ctx.config.flag(slot::kRoutes)) {
        DistribuyeRespuestas(ctx);
    }
}

}  // namespace torva
