#include "cycle/EnviaArchivos.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unordered_set>
#include <vector>

#include "cycle/FaultFile.h"
#include "cycle/LineRepair.h"
#include "cycle/RecogeRutasAdicionales.h"
#include "cycle/RegresaArchivosRutas.h"
#include "logview/DailyLog.h"
#include "manual/ArchivosaEnviar.h"
#include "names/FileNames.h"
#include "names/JulianDay.h"
#include "names/SentRegistry.h"
#include "names/WorkDirs.h"
#include "platform/DateText.h"
#include "platform/FileSystem.h"
#include "platform/FolderIndex.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "signing/FirmaArchivo.h"
#include "signing/LeftoverTemporaries.h"
#include "signing/SigningCodes.h"
#include "transport/FtpSession.h"

namespace torva {
namespace {

constexpr const char* kSend = "Envío";
constexpr const char* kReject = "Rechazo";

// The name with its control characters shown as "?", for the fault file.
std::string printableName(std::string name) {
    for (char& c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = '?';
        }
    }
    return name;
}

void setEvento(CycleContext& ctx, std::string text) {
    ctx.captions.set(Caption::Evento, std::move(text));
}

// The document type the signing library is told, by the name's first letters.
std::optional<std::uint8_t> tipoDocumento(std::string_view lowerName) {
    if (lowerName.empty()) {
        return std::nullopt;
    }
    switch (lowerName[0]) {
        case 'm':
            return firma::kTipoPedimento;
        case 'c':
            return firma::kTipoC;
        case 't':
            return firma::kTipoT;
        case 'e':
            if (lowerName.size() > 1 && lowerName[1] == 'a') {
                return firma::kTipoEA;
            }
            if (lowerName.size() > 1 && lowerName[1] == 'b') {
                return firma::kTipoEB;
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

std::string horaMinutos(const LocalDateTime& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d ", t.hour, t.minute);
    return text;
}

// The folder of a pass's copies, listed when first needed.
class LazyIndex {
  public:
    explicit LazyIndex(std::string directory) : directory_(std::move(directory)) {}
    FolderIndex& get() {
        if (!index_) {
            index_.emplace(directory_);
        }
        return *index_;
    }

  private:
    std::string directory_;
    std::optional<FolderIndex> index_;
};

// Copies the file into a folder of the pass under its name in lower case.
bool copyInto(const std::string& path, const std::string& name, LazyIndex& folder) {
    FolderIndex& index = folder.get();
    if (copyFileKeepTime(resolveExact(path), index.pathOf(name))) {
        return false;
    }
    index.added(name);
    return true;
}

bool copyIntoOrTell(CycleContext& ctx, const std::string& path, const std::string& name,
                    LazyIndex& folder) {
    if (!copyInto(path, name, folder)) {
        setEvento(ctx, "ERROR, no se pudo copiar " + name + " a " + folder.get().directory());
        return false;
    }
    return true;
}

struct Pass {
    CycleContext& ctx;
    WorkDirs dirs;
    FtpSession session;
    FolderIndex send;
    LazyIndex pending;
    LazyIndex sent;
    LazyIndex rejected;
    // The day's log, in the receive folder: looked for when a file has gone
    // out, and that folder listed only when the log is not there as named.
    LazyIndex receive;
    std::string logName;
    std::string registryPath;
    std::optional<ExactPath> log;

    const ExactPath& logPath() {
        if (!log) {
            const std::optional<ExactPath> named = asOnDisk(joinPath(dirs.receive, logName));
            log = named && isRegularFile(*named) ? *named : receive.get().pathOf(logName);
        }
        return *log;
    }
    bool sinFirmador = false;  // told once per pass
};

// The new files of the patente and the send letters, in lower case. On
// POSIX an upper-case name on disk is found through the send folder's index.
std::vector<std::string> buscaNuevos(Pass& pass, const std::vector<DirEntry>& entries,
                                     const SentRegistry& registry,
                                     std::vector<std::string>& withControl) {
    const ConfigRecord& config = pass.ctx.config;
    const std::string patente = config.patente();
    const std::string& letters = config.get(slot::kSendLetters);
    std::vector<std::string> queue;
    std::unordered_set<std::string> queued;  // names that differ only in case (POSIX) go once
    for (const DirEntry& entry : entries) {
        const std::string& n = entry.name;
        const NameParts parts = parseName(n);
        if (tieneControl(n)) {
            withControl.push_back(n);
            continue;
        }
        if (esArchivoError(n) || !cumpleLongitud(n, parts) || !cumplePatente(parts, patente) ||
            entry.isDirectory || !cumpleLetra(n, letters)) {
            continue;
        }
        const auto modified = modificationTime(pass.send.pathOf(n));
        if (!modified) {
            continue;  // gone since the listing
        }
        std::string lower = asciiLower(n);
        if (!registry.holds(lower, fileTimeText(*modified)) && queued.insert(lower).second) {
            queue.push_back(std::move(lower));
        }
    }
    return queue;
}

// Repairs and signs the file when signing is on and its type is signed;
// false when it must not be sent in this pass.
bool firmaSiToca(Pass& pass, const std::string& path, const std::string& name) {
    CycleContext& ctx = pass.ctx;
    const auto tipo = tipoDocumento(name);
    if (!ctx.config.flag(slot::kSign) || !tipo) {
        return true;
    }
    if (!ctx.signer) {
        if (!pass.sinFirmador) {
            pass.sinFirmador = true;
            showCritical(ctx.dialogs,
                         "ERROR, fue imposible generar la Firma Digital: no está disponible la "
                         "biblioteca de firma.");
        }
        return false;
    }
    const bool repara = *tipo == firma::kTipoPedimento;
    if (repara) {
        // A repair that fails has told the operator; the file is signed as it stands.
        (void)AjustaRegistros(path, ctx.config, ctx.dialogs, *ctx.signer);
    }
    std::string signedPath = path;
    std::uint8_t t = *tipo;
    const bool firmado = ok(FirmaArchivo(signedPath, t, ctx.config, *ctx.signer, ctx.dialogs));
    if (repara) {
        // Unsigned, the file keeps its repair.
        (void)confirmaAjuste(path, *ctx.signer, ctx.dialogs);
    }
    return firmado;
}

// A local write that the record of a sent file needs has failed. Going on
// would upload the file again at every pass, or never fetch its response:
// the operator is told and the pass ends, stopping the cycle.
void stopForUnwritableRecord(CycleContext& ctx, const std::string& name, const std::string& text) {
    recordFault(ctx, kSend, name, text);
    setEvento(ctx, text);
    showCritical(ctx.dialogs, text + ". Se detiene el ciclo de validación.");
    ctx.cycle.stopRequested = true;
}

// Takes back a copy made for a file that did not go out, unless it replaced
// one of an earlier send.
void undoCopy(LazyIndex& folder, const std::string& name, bool existed) {
    if (existed) {
        return;
    }
    FolderIndex& index = folder.get();
    if (!removeFile(index.pathOf(name))) {
        index.removed(name);
    }
}

// What one file's step met on the worker, for the window's thread to apply.
struct SendStep {
    enum class Stage {
        Gone,
        Registry,
        PendingCopy,
        SentCopy,
        Log,
        Upload,
        Sent
    } stage = Stage::Gone;
    FtpCode code = ftp::kOk;
    bool connected = true;
    bool partialLeft = false;
    std::string hora;
    bool registryFailed = false;
};

// The file's copies, its upload and its records, in one go off the window's
// thread: touches the disk, the client and the pass's folder indexes only.
SendStep sendStep(Pass& pass, const std::string& path, const std::string& name) {
    CycleContext& ctx = pass.ctx;
    SendStep step;
    // Taken before the upload: a file rewritten meanwhile has a newer time
    // than its registry line and goes out again at the next pass.
    const auto modified = modificationTime(path);
    if (!modified) {
        return step;
    }
    // Everything that records the file comes first: a file on the server
    // without its marker would never have its response fetched, and one
    // without its registry line would go out again at every pass. The
    // registry is proven to take lines, the copies are made and the log line
    // written; an upload that fails takes them back.
    const bool hadRegistry = pathExists(pass.registryPath);
    // A registry made for a file that did not go out goes again.
    const auto undoRegistry = [&] {
        if (!hadRegistry && isRegularFile(pass.registryPath)) {
            (void)removeFile(pass.registryPath);
        }
    };
    if (openRegistry(pass.registryPath)) {
        undoRegistry();
        step.stage = SendStep::Stage::Registry;
        return step;
    }
    const bool hadMarker = pass.pending.get().contains(name);
    if (!copyInto(path, name, pass.pending)) {
        undoRegistry();
        step.stage = SendStep::Stage::PendingCopy;
        return step;
    }
    const bool hadCopy = pass.sent.get().contains(name);
    if (!copyInto(path, name, pass.sent)) {
        undoCopy(pass.pending, name, hadMarker);
        undoRegistry();
        step.stage = SendStep::Stage::SentCopy;
        return step;
    }
    step.hora = formatTime(ctx.clock.now());
    const ExactPath& logPath = pass.logPath();
    const std::optional<std::uintmax_t> logSize = fileSize(logPath);
    if (appendDailyLog(logPath, {logLine(LogKind::Enviado, name, step.hora)})) {
        (void)takeBackDailyLog(logPath, logSize);
        undoCopy(pass.pending, name, hadMarker);
        undoCopy(pass.sent, name, hadCopy);
        undoRegistry();
        step.stage = SendStep::Stage::Log;
        return step;
    }
    step.code = ctx.ftp.UploadFile(path, remote::uploadPath(name));
    if (!ok(step.code)) {
        // Untouched for the next pass.
        step.stage = SendStep::Stage::Upload;
        step.partialLeft = ctx.ftp.LastReport().partialUploadLeft;
        step.connected = ctx.ftp.IsConnected();
        (void)takeBackDailyLog(logPath, logSize);  // at worst a line of a file sent later
        undoCopy(pass.pending, name, hadMarker);
        undoCopy(pass.sent, name, hadCopy);
        undoRegistry();
        return step;
    }
    step.stage = SendStep::Stage::Sent;
    step.registryFailed = static_cast<bool>(appendRegistryLine(pass.registryPath, name, *modified));
    return step;
}

void envia(Pass& pass, const std::string& path, const std::string& name) {
    CycleContext& ctx = pass.ctx;
    setEvento(ctx, "Enviando " + name);
    if (const ConnectCode c = ConnectToHost(pass.session); !ok(c)) {
        failFile(ctx, name, kSend, "no se pudo conectar, " + codeReason(codeNumber(c)));
        ctx.faults.sessionLost = true;  // the rest wait for the next pass
        return;
    }
    SendStep step;
    ctx.blocking([&] { step = sendStep(pass, path, name); });
    switch (step.stage) {
        case SendStep::Stage::Gone:
            return;
        case SendStep::Stage::Registry:
            stopForUnwritableRecord(ctx, name,
                                    "ERROR, no se pudo escribir en " + pass.registryPath +
                                        ", el archivo " + name + " no se envió");
            return;
        case SendStep::Stage::Log:
            stopForUnwritableRecord(ctx, name,
                                    "ERROR, no se pudo escribir en " + pass.logPath().str() +
                                        ", el archivo " + name + " no se envió");
            return;
        case SendStep::Stage::PendingCopy:
            stopForUnwritableRecord(ctx, name,
                                    "ERROR, no se pudo copiar " + name + " a " + pass.dirs.pending +
                                        ", el archivo no se envió");
            return;
        case SendStep::Stage::SentCopy:
            stopForUnwritableRecord(ctx, name,
                                    "ERROR, no se pudo copiar " + name + " a " + pass.dirs.sent +
                                        ", el archivo no se envió");
            return;
        case SendStep::Stage::Upload:
            if (step.partialLeft) {
                // The service could take the part that arrived for a whole file.
                setEvento(ctx, "No se pudo borrar del servidor el envío incompleto " +
                                   remote::uploadPath(name));
            }
            if (step.code == ftp::kCancelled && ctx.cycle.stopRequested) {
                return;  // stopped by the operator: left for the next start
            }
            failFile(ctx, name, kSend, codeReason(codeNumber(step.code)));
            if (!step.connected) {
                // Without a session the rest wait for the next pass instead of
                // each waiting out its own time-out.
                ctx.faults.sessionLost = true;
            } else {
                Error(ctx.dialogs, codeNumber(step.code));  // the server refused this file alone
            }
            return;
        case SendStep::Stage::Sent:
            break;
    }
    setEvento(ctx, "Archivo Enviado.. ");
    ctx.lists.add(ListId::Enviados, logEntry(name, step.hora));
    if (step.registryFailed) {
        // Proven writable before, full since: the file goes out once more.
        stopForUnwritableRecord(
            ctx, name,
            "ERROR, no se pudo escribir en " + pass.registryPath + " después de enviar " + name);
    }
}

void rechaza(Pass& pass, const std::string& path, const std::string& name, bool diaCorrecto) {
    CycleContext& ctx = pass.ctx;
    if (!isDirectory(pass.dirs.rejected) && makeDirectory(pass.dirs.rejected)) {
        setEvento(ctx, "ERROR, no se pudo crear la carpeta " + pass.dirs.rejected);
        recordFault(ctx, kReject, name, "no se pudo crear la carpeta " + pass.dirs.rejected);
        return;
    }
    // Without its copy in Rechaza the file stays where it is.
    if (!copyIntoOrTell(ctx, path, name, pass.rejected)) {
        recordFault(ctx, kReject, name, "no se pudo copiar a " + pass.dirs.rejected);
        return;
    }
    std::string failure;
    if (!isReadOnly(path)) {
        if (removeFile(path)) {
            failure = "ERROR, no se pudo borrar " + path;
        } else {
            pass.send.removed(fileNameOf(path));
        }
    }
    setEvento(ctx, "Rechazando " + name);
    ctx.lists.add(ListId::Rechazados, name + " " + horaMinutos(ctx.clock.now()) +
                                          (diaCorrecto ? "  FOLIOS MAL" : " JULIANO MAL"));
    if (!failure.empty()) {
        setEvento(ctx, failure);
        recordFault(ctx, kReject, name, failure);
    }
}

}  // namespace

void EnviaArchivos(CycleContext& ctx) {
    setEvento(ctx, "Inicia envío de Archivos de Validación");
    const bool rutas = ctx.config.flag(slot::kRoutes);
    const WorkDirs dirs = workDirs(ctx.config);

    std::error_code ec;
    SentRegistry registry;
    ctx.blocking([&] { registry = SentRegistry::read(dirs.registry, ec); });
    if (ec) {
        // Without the registry every file would go out again.
        setEvento(ctx, "ERROR, no se pudo leer " + dirs.registry);
        return;
    }
    if (rutas) {
        RecogeRutasAdicionales(ctx, registry);
    }
    std::string sendDir;
    std::vector<DirEntry> entries;
    ctx.blocking([&] {
        sendDir = resolvePath(dirs.send);
        entries = listDirectory(sendDir, ec);
        removeLeftoverTemporaries(sendDir, entries);  // copies a crash left behind
        std::sort(entries.begin(), entries.end(),
                  [](const DirEntry& a, const DirEntry& b) { return ordenNtfs(a.name, b.name); });
    });
    if (ec) {
        setEvento(ctx, "ERROR, no se pudo leer la carpeta " + dirs.send);
        return;
    }

    Pass pass{ctx,
              dirs,
              FtpSession{ctx.ftp, ctx.config, ctx.captions, ctx.dialogs, &ctx.letterOffset},
              FolderIndex(sendDir, entries),
              LazyIndex(dirs.pending),
              LazyIndex(dirs.sent),
              LazyIndex(dirs.rejected),
              LazyIndex(dirs.receive),
              fileNameOf(dailyLogPath(ctx.config, ctx.julianDay)),
              resolvePath(dirs.registry),
              {}};

    std::vector<std::string> fresh;
    std::vector<std::string> withControl;
    ctx.blocking([&] { fresh = buscaNuevos(pass, entries, registry, withControl); });
    for (const std::string& n : withControl) {
        recordFault(ctx, kSend, printableName(n),
                    "el nombre tiene caracteres de control, no se envía");
    }
    ctx.lists.set(ListId::SendFiles, std::move(fresh));

    if (!ctx.config.flag(slot::kAutoSend) && !ctx.lists.get(ListId::SendFiles).empty()) {
        ArchivosaEnviar seleccion(ctx.lists, ctx.cycle, ctx.dialogs, sendDir);
        ctx.dialogs.chooseFiles(seleccion);
    }

    const std::vector<std::string> queue = ctx.lists.get(ListId::SendFiles);
    const std::string& lower = ctx.config.get(slot::kLowerFolio);
    const std::string& upper = ctx.config.get(slot::kUpperFolio);
    for (const std::string& name : queue) {
        if (ctx.transfersEnded()) {
            break;  // the rest stay untouched for the next pass
        }
        const std::string path = pass.send.pathOf(name);
        if (!isRegularFile(path)) {
            continue;  // gone since the scan
        }
        if (!firmaSiToca(pass, path, name)) {
            recordFault(ctx, "Firma", name,
                        "no se pudo firmar, se intentará en la siguiente pasada");
            continue;
        }
        const NameParts parts = parseName(name);
        // The day held, or the clock's: a pass that began before midnight
        // holds the old day until it ends, and a file of the new day is good.
        const bool diaCorrecto =
            cumpleDia(parts, ctx.julianDay) || cumpleDia(parts, Get_Juliano(ctx.clock));
        if (diaCorrecto && cumpleFolio(parts, lower, upper)) {
            envia(pass, path, name);
        } else {
            rechaza(pass, path, name, diaCorrecto);
        }
    }

    if (rutas) {
        RegresaArchivosRutas(ctx);
    }
}

}  // namespace torva
