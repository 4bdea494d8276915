#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "signing/openssl/Handles.h"
#include "signing/openssl/Signature.h"
#include "signing/SignedFileScan.h"
#include "signing/SigningCodes.h"

// Writing the signed file (layout in signing/SignedFile.h) in place: the
// closing records replace the end of the file under the journal of
// platform/TailRewrite.h, so a failure or a crash leaves the file as it was.
namespace torva::ossl {

// A signer's key and certificate, checked to belong together.
struct Credencial {
    std::string curp;
    PKey key;
    Cert cert;
};

// One closing record per signer over the digest; nothing when a key cannot sign.
std::optional<std::string> closingRecords(const Digest& digest,
                                          const std::vector<Credencial>& credenciales);

// CR LF after a last line without its end (finDeLinea).
std::string_view finDeContenido(const EscaneoArchivo& escaneo);

// The signature's code for a failed change of the file's end: the file
// changed since it was read (5), or no journal or change could be written
// (4). A read-only file is refused before, as a rename over it would be (8).
FirmaCode codeOfRewrite(std::error_code ec);

// Signs the file from one more reading of it, in pieces: its digest is taken
// over the content before the closing records it already ends in (found by
// its scan), which are replaced only when every one of them verifies with a
// signer's certificate; when one does not, the content would end in a line of
// closing-record form, and nothing is written. Every failure leaves the file
// as it was.
FirmaCode escribeFirmado(const std::string& path, const EscaneoArchivo& escaneo,
                         const std::vector<Credencial>& credenciales);

}  // namespace torva::ossl
