#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/FileSystem.h"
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
// closing records it ends in, and keeps what it found for the signature that
// follows it (which scans it again when it changed in between). The signature
// reads it once more, copying it to its temporary file while it takes its
// digest.
class OpenSslSigningLibrary final : public SigningLibrary {
  public:
    FirmaCode BuscaCurpsG(std::string& path, std::uint8_t tipoDocumento,
                          RegistrosFirma& registros) override;
    FirmaCode GeneraFirmaDigitalG(std::string& path, std::uint8_t tipoDocumento,
                                  RegistrosFirma& registros) override;

  private:
    struct Leido {
        std::string path;
        std::optional<FileTime> time;
        EscaneoArchivo escaneo;
    };
    // Whether the file is still the one the search read.
    static bool vigente(const Leido& leido, const std::string& path);

    Leido leido_;
};

// Document types this library signs.
bool tipoDocumentoValido(std::uint8_t tipoDocumento);

}  // namespace torva
