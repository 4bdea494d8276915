#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "signing/RegistroFirma.h"
#include "signing/SigningCodes.h"

// The signing library as `FirmaArchivo` sees it: two entry points, each with
// the file path, the document type and the six signer records, each returning
// a code of signing/SigningCodes.h.
namespace torva {

// New content for a file that is signed next, written through the library.
// Destroyed unfinished, it is dropped and the file keeps what it had.
class PendingContent {
  public:
    virtual ~PendingContent() = default;
    // False when the bytes could not be written; the content is then dropped.
    virtual bool write(std::string_view bytes) = 0;
    // The content is complete: the library keeps it for the file.
    virtual bool finish() = 0;
};

class SigningLibrary {
  public:
    virtual ~SigningLibrary() = default;

    // `_BuscaCurpsG@12`: writes the CURPs of the file's signers into the
    // records' CURP fields. May rewrite path (for example to the name the
    // file really has); the caller then uses the rewritten path.
    virtual FirmaCode BuscaCurpsG(std::string& path, std::uint8_t tipoDocumento,
                                  RegistrosFirma& registros) = 0;

    // `_GeneraFirmaDigitalG@12`: signs the file in place with the key data of
    // the records. May rewrite path as the search does.
    virtual FirmaCode GeneraFirmaDigitalG(std::string& path, std::uint8_t tipoDocumento,
                                          RegistrosFirma& registros) = 0;

    // Lets the caller replace the file at path with content that the next
    // search and signature of the file take as its own, so that the signature
    // writes it once, signed. The file keeps its old bytes until the
    // signature puts the content in place, or applyPendingContent() does.
    // Nothing when the library does not take content this way.
    virtual std::unique_ptr<PendingContent> prepareContent(const std::string& /*path*/) {
        return nullptr;
    }
    // Puts in place content finished and not taken by a signature (one that
    // failed, or none made). False when it could not be written; the file
    // then keeps its old bytes.
    virtual bool applyPendingContent() { return true; }
};

}  // namespace torva
