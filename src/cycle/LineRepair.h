#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/OperatorDialogs.h"
#include "signing/SigningLibrary.h"
#include "state/ConfigRecord.h"

// The line repair a pedimento file ("m" names) gets before it is signed.
namespace torva {

// `AjustaRegistros`' result: 0 when the file was repaired.
enum class [[nodiscard]] AjusteCode : int{};

namespace ajuste {
inline constexpr AjusteCode kOk{0};
inline constexpr AjusteCode kSinLectura{2};    // the file could not be read
inline constexpr AjusteCode kSinEscritura{3};  // the repaired file could not be written
}  // namespace ajuste

constexpr bool ok(AjusteCode code) {
    return code == ajuste::kOk;
}

// The repair over a stream: lines (ended by CR or CR LF) split at inner LFs,
// pieces shorter than the rules allow dropped, the 801 record cut after its
// fourth field with the prevalidator key as its fifth, every line ended by
// CR LF. When the first line is not H or H + 8 characters long, a piece
// without a break continues on the next line. Bytes are copied, never
// re-encoded. The input may be cut anywhere; the repairer keeps no line, only
// the few bytes that open the current piece.
class LineRepairer {
  public:
    explicit LineRepairer(double headerLength) : headerLength_(headerLength) {}

    // The next bytes of the file; their repaired bytes are added to output().
    void repair(std::string_view bytes);
    // The end of the file.
    void finish();
    // What is repaired so far; the caller takes it and clears it.
    std::string& output() { return out_; }

  private:
    enum class Mode {
        PieceStart,  // collecting the first bytes of a piece
        Piece,       // copying a piece up to its LF
        Record801,   // copying an 801 record up to its fourth "|"
        Skip,        // the rest of the line after an 801 record
    };

    std::size_t copyPlainLines(std::string_view bytes, std::size_t i);
    void lineBytes(std::string_view bytes);
    void process(std::string_view bytes);
    void startPiece();
    void lineEnd();
    void finish801();
    void append(std::string_view bytes);
    void endOutputLine();

    double headerLength_;
    bool firstLine_ = true;
    std::uint64_t firstLength_ = 0;
    bool firstHasLf_ = false;
    bool wellFormed_ = false;
    bool lineOpen_ = false;  // bytes seen since the last line end
    bool afterCr_ = false;   // an LF next ends nothing more
    Mode mode_ = Mode::PieceStart;
    char head_[4] = {};
    std::size_t headSize_ = 0;
    int pipes_ = 0;
    bool recordOpen_ = false;  // an output line has bytes and no end yet
    char last_ = 0;            // its last byte
    std::string out_;
};

// The repaired bytes of a whole file.
std::string ajustaContenido(std::string_view bytes, double headerLength);

// `AjustaRegistros`: rewrites the file at path in place, with H from slot 17
// ("24" first when the slot is not a number). The file is read in pieces and
// its repair written to a temporary file beside it, which is forced to disk
// and renamed over it. On any failure the file keeps its original content,
// no temporary file is left and the operator is told. Returns a code of
// ajuste::.
AjusteCode AjustaRegistros(const std::string& path, ConfigRecord& config, OperatorDialogs& dialogs);

// The same for a file signed next: when the signing library takes prepared
// content (SigningLibrary::prepareContent), the repair goes to it instead, and
// the file keeps its bytes until the signature writes the repair signed. The
// caller then calls confirmaAjuste, which puts a repair the signature did not
// take in place.
AjusteCode AjustaRegistros(const std::string& path, ConfigRecord& config, OperatorDialogs& dialogs,
                           SigningLibrary& signer);
// Returns ajuste::kSinEscritura, the operator told, when that repair could
// not be put in place; the file then keeps its original content.
AjusteCode confirmaAjuste(const std::string& path, SigningLibrary& signer,
                          OperatorDialogs& dialogs);

}  // namespace torva
