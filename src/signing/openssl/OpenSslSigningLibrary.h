#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/FileSystem.h"
#include "signing/openssl/SignedCopy.h"
#include "signing/SignedFileScan.h"
#include "signing/SigningLibrary.h"

namespace torva {

// The signing library on OpenSSL. The search names as signers the distinct
// fields in CURP form of the file; signing checks the document type, the key
// data of every signer, the certificate and the key, the single 201 record and
// that the signed file splits back into what was signed, then writes the
// signed file (layout in signing/SignedFile.h) to a temporary file beside it
// and renames that over the original, so a failure never changes the file.
//
// The file is never held whole, and nothing runs beside the caller: the
// search reads it once in pieces for its CURPs, its 201 records and the
// closing records it ends in, and meanwhile copies it to the signature's
// temporary file while it takes its digest. The signature that follows only
// adds the closing records and renames the copy, unless the file changed in
// between or already ends in closing records; it then reads the file again.
// Content prepared for a file (prepareContent) is read by nobody: the search
// takes its scan and the signature its copy.
class OpenSslSigningLibrary final : public SigningLibrary {
  public:
    OpenSslSigningLibrary();
    ~OpenSslSigningLibrary() override;

    FirmaCode BuscaCurpsG(std::string& path, std::uint8_t tipoDocumento,
                          RegistrosFirma& registros) override;
    FirmaCode GeneraFirmaDigitalG(std::string& path, std::uint8_t tipoDocumento,
                                  RegistrosFirma& registros) override;
    std::unique_ptr<PendingContent> prepareContent(const std::string& path) override;
    bool applyPendingContent() override;

    // A file's content as scanned, with its copy and digest when they could
    // be made; the file's size and time tell whether it is still current.
    struct Copia;

  private:
    class Writer;

    // The content prepared for the file at path, when the file is unchanged.
    bool pendingFor(const std::string& path) const;
    // Signs with the copy; otherwise puts what is pending in place and reads the file.
    FirmaCode signPrepared(const std::string& path,
                           const std::vector<ossl::Credencial>& credenciales);

    std::unique_ptr<Copia> leido_;      // the search's
    std::unique_ptr<Copia> pendiente_;  // prepared content, not yet in place
    bool pendienteFallido_ = false;     // prepared content lost with a failed signature
};

// Document types this library signs.
bool tipoDocumentoValido(std::uint8_t tipoDocumento);

}  // namespace torva
