/*
 * Writes the signed file in one more reading in pieces. Bytes before the scan's inicioFirmas are
 * hashed; the rest goes through a RecordStream into VerificaFirmas, which checks the closing
 * records already there against that digest. Then the content gets its line end, or the old
 * records must all verify. Each credential signs the digest, and rewriteTail replaces the file's
 * tail from inicioFirmas with the new closing records.
 */
#include "signing/openssl/SignedWrite.h"

#include <algorithm>
#include <optional>

#include "platform/FileSystem.h"
#include "platform/TailRewrite.h"
#include "signing/openssl/Signature.h"
#include "signing/RecordStream.h"
#include "signing/SignedFile.h"

namespace torva::ossl {
namespace {

// Longer certificate numbers or signatures belong to no key there is.
constexpr std::size_t kMaxCampoFea = 64 * 1024;

// Checks the closing records that end the file against the digest of the
// content before them.
class VerificaFirmas {
  public:
    // X509_get0_pubkey borrows the key from the certificate, so the credentials must outlive this
    // object.
    explicit VerificaFirmas(const std::vector<Credencial>& credenciales) {
        for (const Credencial& c : credenciales) {
            firmantes_.push_back({serialHex(c.cert.get()), X509_get0_pubkey(c.cert.get())});
        }
    }

    // Clears the per-record state at the start of each record.
    void record(std::uint64_t /*offset*/) {
        campos_ = 0;
        esFea_ = false;
        ultimoVacio_ = false;
        excedido_ = false;
        certificado_.clear();
        firma_.clear();
    }

    void field(std::string_view kept, std::size_t length) {
        // If the stream kept fewer bytes than the field holds, the field was cut at kMaxCampoFea,
        // and the record can no longer verify.
        if (length != kept.size() || length > kMaxCampoFea) {
            excedido_ = true;
        }
        // Field 0 is the type, 2 the certificate serial and 3 the signature; field 1, the CURP, is
        // not checked.
        if (campos_ == 0) {
            esFea_ = kept == kTipoRegistroFea && length == kept.size();
        } else if (campos_ == 2) {
            certificado_.assign(kept);
        } else if (campos_ == 3) {
            firma_.assign(kept);
        }
        ultimoVacio_ = length == 0;
        ++campos_;
    }

    void recordEnd() {
        ++registros_;
        // "FEA|c|s|g|" splits into five fields, and the last one is empty. Once any record fails,
        // todas_ stays false.
        todas_ = todas_ && esFea_ && campos_ == 5 && ultimoVacio_ && !excedido_ && verifica();
    }

    void lineBreak(char /*c*/) {}

    std::optional<Digest> digest;

    // The count must also equal the scan's, so an extra or a missing record fails.
    bool todasVerifican(std::size_t esperadas) const { return todas_ && registros_ == esperadas; }

  private:
    struct Firmante {
        std::string serial;
        EVP_PKEY* publicKey;
    };

    bool verifica() const {
        return digest && std::any_of(firmantes_.begin(), firmantes_.end(), [&](const Firmante& f) {
                   return f.serial == certificado_ && f.publicKey &&
                          verifyDigest(f.publicKey, *digest, firma_);
               });
    }

    std::vector<Firmante> firmantes_;
    std::size_t campos_ = 0;
    bool esFea_ = false;
    bool ultimoVacio_ = false;
    bool excedido_ = false;
    std::string certificado_;
    std::string firma_;
    std::size_t registros_ = 0;
    bool todas_ = true;
};

}  // namespace

// Builds one line per credential, in order; if any signature fails, there are no records at all.
std::optional<std::string> closingRecords(const Digest& digest,
                                          const std::vector<Credencial>& credenciales) {
    std::string cierre;
    for (const Credencial& c : credenciales) {
        const auto signature = signDigest(c.key.get(), digest);
        if (!signature) {
            return std::nullopt;
        }
        cierre += lineaFea({c.curp, serialHex(c.cert.get()), *signature});
    }
    return cierre;
}

std::string_view finDeContenido(const EscaneoArchivo& escaneo) {
    // "A|B" with no line end gets "\r\n", so the first closing record begins a line of its own.
    return escaneo.size == 0 || escaneo.terminaEnSalto ? std::string_view() : "\r\n";
}

FirmaCode codeOfRewrite(std::error_code ec) {
    if (!ec) {
        return firma::kOk;
    }
    return ec == std::errc::resource_unavailable_try_again ? firma::kArchivoNoLegible
                                                           : firma::kSinArchivoTemporal;
}

FirmaCode escribeFirmado(const std::string& path, const EscaneoArchivo& escaneo,
                         const std::vector<Credencial>& credenciales) {
    Sha256 sha;
    VerificaFirmas finales(credenciales);
    RecordStream<VerificaFirmas> cola(finales, kMaxCampoFea);
    std::uint64_t leidos = 0;
    bool digestFailed = false;
    std::vector<char> buffer(kPiezaLectura);
    const std::error_code lectura = readFileInPieces(path, buffer, [&](std::string_view piece) {
        // With inicioFirmas 300000, the second piece (leidos 262144) has 37856 bytes of content,
        // and the rest goes to the stream.
        const std::uint64_t restante =
            leidos < escaneo.inicioFirmas ? escaneo.inicioFirmas - leidos : std::uint64_t{0};
        const std::string_view contenido = piece.substr(
            0, static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), restante)));
        const std::string_view firmas = piece.substr(contenido.size());
        leidos += piece.size();
        if (!contenido.empty() && !sha.update(contenido)) {
            digestFailed = true;
        } else if (!firmas.empty()) {
            // The digest is taken once, at the first byte past the content.
            if (!finales.digest) {
                finales.digest = sha.final();
            }
            cola.read(firmas);
        }
        // Returning false stops the reading.
        return !digestFailed;
    });
    if (digestFailed) {
        return firma::kSinDescripcion;
    }
    // A size other than the scan's: the file changed after it was scanned.
    if (lectura || leidos != escaneo.size) {
        return firma::kArchivoNoLegible;
    }

    std::string fin;
    if (escaneo.firmasFinales == 0) {
        fin = finDeContenido(escaneo);
        // The digest covers the line end too, the same bytes the rewrite writes.
        if (!sha.update(fin) || !(finales.digest = sha.final())) {
            return firma::kSinDescripcion;
        }
    } else {
        cola.finish();
        if (!finales.todasVerifican(escaneo.firmasFinales)) {
            return firma::kRegistroFeaAjeno;
        }
        if (!finales.digest) {
            return firma::kSinDescripcion;
        }
    }
    const std::optional<std::string> cierre = closingRecords(*finales.digest, credenciales);
    if (!cierre) {
        return firma::kSinDescripcion;
    }
    // Checked only after signing, and before anything is written.
    if (isReadOnly(path)) {
        return firma::kNoSeRenombro;
    }
    // With size 1000 and inicioFirmas 900, bytes 900 to 999 give way to fin and the new closing
    // records.
    return codeOfRewrite(rewriteTail(path, escaneo.size, escaneo.inicioFirmas, fin + *cierre));
}

}  // namespace torva::ossl
