#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/FileSystem.h"
#include "signing/openssl/SignedWrite.h"
#include "signing/openssl/SigningContent.h"
#include "signing/SignedFileScan.h"
#include "signing/SigningLibrary.h"

namespace torva {

// The signing library on OpenSSL. The search names as signers the distinct
// fields in CURP form of the file; signing checks the document type, the key
// data of every signer, the certificate and the key, the single 201 record and
// that the signed file splits back into what was signed, then writes the
// signed file (layout in signing/SignedFile.h) in place: the closing records
// are added at its end under a journal, so a failure or a crash leaves the
// file as it was (signing/openssl/SignedWrite.h).
//
// The file is never held whole, and nothing runs beside the caller: the
// search reads it once in pieces for its CURPs, its 201 records and the
// closing records it ends in, and takes its digest meanwhile. The signature
// that follows only adds the closing records, unless the file changed in
// between or already ends in closing records; it then reads the file again.
// Content prepared for a file (prepareContent: its line repair) is compared
// with the file as it comes, and the signature writes only the end where
// they differ (signing/openssl/SigningContent.h).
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

  private:
    class Writer;

    // The content prepared for the file at path, when the file is unchanged.
    bool pendingFor(const std::string& path) const;
    // Signs the content taken; otherwise puts what is pending in place and reads the file.
    FirmaCode signPrepared(const std::string& path,
                           const std::vector<ossl::Credencial>& credenciales);

    std::unique_ptr<ossl::SigningContent> leido_;      // the search's
    std::unique_ptr<ossl::SigningContent> pendiente_;  // prepared content, not yet in place
    bool pendienteFallido_ = false;  // prepared content lost with a failed signature
};

// Document types this library signs.
bool tipoDocumentoValido(std::uint8_t tipoDocumento);

}  // namespace torva
