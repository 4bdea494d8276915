#include "cycle/LineRepair.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "cycle/PrevalidatorKey.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace torva {
namespace {

constexpr std::string_view kRecord801 = "801|";
constexpr int kPipesBeforeKey = 4;
constexpr std::size_t kPiece = 256 * 1024;

std::string failureText(const std::string& path) {
    return "ERROR, no fue posible ajustar los registros del archivo '" + path +
           "', se conserva sin cambios.";
}

// Streams the file through the repairer into write (false: the bytes were
// not taken), in pieces, never holding the file.
AjusteCode streamRepair(const std::string& path, LineRepairer& repairer,
                        const std::function<bool(std::string_view)>& write) {
    std::vector<char> buffer(kPiece);
    bool written = true;
    const std::error_code read = readFileInPieces(path, buffer, [&](std::string_view piece) {
        repairer.repair(piece);
        written = write(repairer.output());
        repairer.output().clear();
        return written;
    });
    if (!written) {
        return ajuste::kSinEscritura;
    }
    if (read) {
        return ajuste::kSinLectura;
    }
    repairer.finish();
    return write(repairer.output()) ? ajuste::kOk : ajuste::kSinEscritura;
}

// The repair goes to a temporary file beside the file, which a failure
// removes, so the file is replaced whole or not at all.
AjusteCode writeRepair(const std::string& path, LineRepairer& repairer) {
    TemporaryFileWriter copy(path);
    if (copy.error()) {
        return ajuste::kSinEscritura;
    }
    const AjusteCode streamed = streamRepair(
        path, repairer, [&copy](std::string_view bytes) { return !copy.write(bytes); });
    if (!ok(streamed)) {
        return streamed;
    }
    if (copy.finish() || replaceWithTemporary(copy.temporary(), path)) {
        return ajuste::kSinEscritura;
    }
    return ajuste::kOk;
}

// The repair handed to the signing library as the file's next content.
AjusteCode writeRepair(const std::string& path, LineRepairer& repairer, PendingContent& content) {
    const AjusteCode streamed = streamRepair(
        path, repairer, [&content](std::string_view bytes) { return content.write(bytes); });
    if (!ok(streamed)) {
        return streamed;
    }
    return content.finish() ? ajuste::kOk : ajuste::kSinEscritura;
}

AjusteCode repairWith(const std::string& path, ConfigRecord& config, OperatorDialogs& dialogs,
                      SigningLibrary* signer) {
    if (!isNumeric(config.get(slot::kRecord500Length))) {
        config.set(slot::kRecord500Length, "24");
    }
    LineRepairer repairer(leadingNumber(config.get(slot::kRecord500Length)));
    AjusteCode result = ajuste::kOk;
    if (std::unique_ptr<PendingContent> content = signer ? signer->prepareContent(path) : nullptr) {
        result = writeRepair(path, repairer, *content);
    } else {
        result = writeRepair(path, repairer);
    }
    if (!ok(result)) {
        showCritical(dialogs, failureText(path));
    }
    return result;
}

}  // namespace

void LineRepairer::repair(std::string_view bytes) {
    std::size_t i = 0;
    if (afterCr_ && !bytes.empty()) {
        afterCr_ = false;
        if (bytes[0] == '\n') {
            i = 1;
        }
    }
    // Lines end at CR or CR LF; an LF alone stays inside its line.
    while (i < bytes.size()) {
        const bool lineStart = !lineOpen_ && !recordOpen_ && mode_ == Mode::PieceStart;
        if (lineStart && !firstLine_ && wellFormed_) {
            i = copyPlainLines(bytes, i);
            if (i == bytes.size()) {
                break;
            }
        }
        const void* cr = std::memchr(bytes.data() + i, '\r', bytes.size() - i);
        const std::size_t end =
            cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - bytes.data())
               : bytes.size();
        if (end > i) {
            lineBytes(bytes.substr(i, end - i));
        }
        if (!cr) {
            break;
        }
        lineEnd();
        i = end + 1;
        if (i == bytes.size()) {
            afterCr_ = true;
        } else if (bytes[i] == '\n') {
            ++i;
        }
    }
}

// Under a well-formed header, a line of 4 bytes or more ended by CR LF, with
// no LF inside and no 801 record at its start, comes out as it went in: a run
// of them is copied whole. Returns where the run ends.
std::size_t LineRepairer::copyPlainLines(std::string_view bytes, std::size_t i) {
    const std::size_t start = i;
    const char* data = bytes.data();
    for (;;) {
        const void* cr = std::memchr(data + i, '\r', bytes.size() - i);
        if (!cr) {
            break;
        }
        const auto end = static_cast<std::size_t>(static_cast<const char*>(cr) - data);
        if (end - i < sizeof head_ || end + 1 == bytes.size() || data[end + 1] != '\n' ||
            bytes.substr(i, sizeof head_) == kRecord801 || std::memchr(data + i, '\n', end - i)) {
            break;
        }
        i = end + 2;
    }
    if (i > start) {
        out_.append(bytes.substr(start, i - start));
        last_ = bytes[i - 3];
    }
    return i;
}

void LineRepairer::finish() {
    if (lineOpen_) {
        lineEnd();
    }
    if (recordOpen_) {
        endOutputLine();
    }
}

void LineRepairer::lineBytes(std::string_view bytes) {
    lineOpen_ = true;
    if (firstLine_) {
        firstLength_ += bytes.size();
        firstHasLf_ = firstHasLf_ || bytes.find('\n') != std::string_view::npos;
    }
    process(bytes);
}

void LineRepairer::process(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        switch (mode_) {
            case Mode::PieceStart:
                // A piece is looked at once it has 4 bytes ("801|") or its line
                // ends; when the 4 are at hand they are not set aside.
                if (headSize_ == 0 && bytes.size() - i >= sizeof head_) {
                    pipes_ = 0;
                    mode_ =
                        bytes.substr(i, sizeof head_) == kRecord801 ? Mode::Record801 : Mode::Piece;
                    break;
                }
                head_[headSize_++] = bytes[i++];
                if (headSize_ == sizeof head_) {
                    startPiece();
                }
                break;
            case Mode::Piece: {
                const std::size_t lf = std::min(bytes.find('\n', i), bytes.size());
                append(bytes.substr(i, lf - i));
                i = lf;
                if (i < bytes.size()) {
                    ++i;
                    if (recordOpen_) {
                        endOutputLine();
                    }
                    mode_ = Mode::PieceStart;
                }
                break;
            }
            case Mode::Record801: {
                const char c = bytes[i++];
                if (c != '\n') {
                    append(std::string_view(&c, 1));
                }
                if (c == '\n' || (c == '|' && ++pipes_ == kPipesBeforeKey)) {
                    finish801();
                }
                break;
            }
            case Mode::Skip:
                i = bytes.size();
                break;
        }
    }
}

// A piece never starts at its line's last byte; one that starts with "801|"
// is the 801 record.
void LineRepairer::startPiece() {
    const std::string head(head_, headSize_);
    headSize_ = 0;
    pipes_ = 0;
    mode_ = head == kRecord801 ? Mode::Record801 : Mode::Piece;
    process(head);
}

void LineRepairer::lineEnd() {
    if (firstLine_) {
        const auto length = static_cast<double>(firstLength_);
        wellFormed_ = !firstHasLf_ && (length == headerLength_ || length == headerLength_ + 8);
        firstLine_ = false;
    }
    while (mode_ == Mode::PieceStart && headSize_ >= 2) {
        startPiece();
    }
    if (mode_ == Mode::Piece && wellFormed_ && recordOpen_) {
        endOutputLine();
    } else if (mode_ == Mode::Record801) {
        finish801();
    }
    // Otherwise a piece without its LF continues on the next line.
    mode_ = Mode::PieceStart;
    headSize_ = 0;
    lineOpen_ = false;
}

// Keeps "801" and the next three fields, then the key as the fifth. A record
// cut short still gets the "|" before the key; the rest of its line is dropped.
void LineRepairer::finish801() {
    if (last_ != '|') {
        append("|");
    }
    append(kClavePrevalidador);
    append("|");
    endOutputLine();
    mode_ = Mode::Skip;
}

void LineRepairer::append(std::string_view bytes) {
    if (!bytes.empty()) {
        out_.append(bytes);
        recordOpen_ = true;
        last_ = bytes.back();
    }
}

void LineRepairer::endOutputLine() {
    out_ += "\r\n";
    recordOpen_ = false;
}

std::string ajustaContenido(std::string_view bytes, double headerLength) {
    LineRepairer repairer(headerLength);
    repairer.repair(bytes);
    repairer.finish();
    return std::move(repairer.output());
}

AjusteCode AjustaRegistros(const std::string& path, ConfigRecord& config,
                           OperatorDialogs& dialogs) {
    return repairWith(path, config, dialogs, nullptr);
}

AjusteCode AjustaRegistros(const std::string& path, ConfigRecord& config, OperatorDialogs& dialogs,
                           SigningLibrary& signer) {
    return repairWith(path, config, dialogs, &signer);
}

AjusteCode confirmaAjuste(const std::string& path, SigningLibrary& signer,
                          OperatorDialogs& dialogs) {
    if (signer.applyPendingContent()) {
        return ajuste::kOk;
    }
    showCritical(dialogs, failureText(path));
    return ajuste::kSinEscritura;
}

}  // namespace torva
