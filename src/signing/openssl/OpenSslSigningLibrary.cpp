#include "signing/openssl/OpenSslSigningLibrary.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "signing/openssl/Credentials.h"
#include "signing/openssl/SignedWrite.h"
#include "signing/SigningCodes.h"

namespace torva {
namespace {

struct Firmante {
    std::string curp;
    std::string key;
    std::string cer;
    std::string password;
};

// The signers of the records, each with complete key data: code 2 when a
// signer has no KEY path (the record was not completed), 16 when a text was
// cut to its field's length (no file or pass phrase is to blame then).
FirmaCode leeFirmantes(const RegistrosFirma& registros, std::vector<Firmante>& firmantes) {
    for (const RegistroFirma& r : registros) {
        if (!tieneCurp(r)) {
            continue;
        }
        const auto curp = leeCampo(r, CampoFirma::Curp);
        const auto key = leeCampo(r, CampoFirma::ArchivoKey);
        const auto cer = leeCampo(r, CampoFirma::ArchivoCer);
        const auto password = leeCampo(r, CampoFirma::Contrasena);
        if (!key || !cer || !password) {
            return firma::kDatosCortados;
        }
        if (key->empty()) {
            return firma::kKeyNoEncontrado;
        }
        firmantes.push_back({curp.value_or(""), *key, *cer, *password});
    }
    return firma::kOk;
}

FirmaCode cargaCredencial(const Firmante& f, ossl::Credencial& out) {
    ossl::LoadedKey key = ossl::loadPrivateKey(f.key, f.password);
    if (key.code != firma::kOk) {
        return key.code;
    }
    ossl::LoadedCert cert = ossl::loadCertificate(f.cer);
    if (cert.code != firma::kOk) {
        return cert.code;
    }
    if (!ossl::keyMatchesCertificate(key.key.get(), cert.cert.get())) {
        return firma::kKeyNoCorresponde;
    }
    out = {f.curp, std::move(key.key), std::move(cert.cert)};
    return firma::kOk;
}

}  // namespace

bool tipoDocumentoValido(std::uint8_t tipo) {
    return tipo == firma::kTipoPedimento || tipo == firma::kTipoC || tipo == firma::kTipoT ||
           tipo == firma::kTipoEA || tipo == firma::kTipoEB;
}

using ossl::SigningContent;

// Prepared content taken through the library.
class OpenSslSigningLibrary::Writer final : public PendingContent {
  public:
    Writer(OpenSslSigningLibrary& library, std::unique_ptr<SigningContent> content)
        : library_(library), content_(std::move(content)) {}

    bool write(std::string_view bytes) override { return content_ && content_->add(bytes); }

    bool finish() override {
        if (!content_ || !content_->finish()) {
            return false;
        }
        library_.pendiente_ = std::move(content_);
        return true;
    }

  private:
    OpenSslSigningLibrary& library_;
    std::unique_ptr<SigningContent> content_;
};

OpenSslSigningLibrary::OpenSslSigningLibrary() = default;
OpenSslSigningLibrary::~OpenSslSigningLibrary() = default;

bool OpenSslSigningLibrary::pendingFor(const std::string& path) const {
    return pendiente_ && pendiente_->path() == path && pendiente_->current();
}

std::unique_ptr<PendingContent> OpenSslSigningLibrary::prepareContent(const std::string& path) {
    leido_.reset();
    (void)applyPendingContent();
    // A file that cannot be changed is left to the caller's own writing,
    // which reports it.
    if (!isRegularFile(path) || isReadOnly(path)) {
        return nullptr;
    }
    auto content = std::make_unique<SigningContent>(
        resolvePath(path), SigningContent::Source::Prepared, kRegistrosFirma);
    if (!content->ok()) {
        return nullptr;
    }
    return std::make_unique<Writer>(*this, std::move(content));
}

bool OpenSslSigningLibrary::applyPendingContent() {
    if (std::exchange(pendienteFallido_, false)) {
        return false;
    }
    const std::unique_ptr<SigningContent> content = std::move(pendiente_);
    // A file changed since keeps what it has now.
    if (!content || !content->current()) {
        return true;
    }
    return content->apply();
}

FirmaCode OpenSslSigningLibrary::BuscaCurpsG(std::string& path, std::uint8_t /*tipo*/,
                                             RegistrosFirma& registros) {
    leido_.reset();
    if (!isRegularFile(path)) {
        return firma::kBuscaArchivoNoEncontrado;
    }
    path = resolvePath(path);
    const EscaneoArchivo* escaneo = nullptr;
    if (pendingFor(path)) {
        escaneo = &pendiente_->scan();
    } else {
        if (pendiente_ && pendiente_->path() == path) {
            pendiente_.reset();
        }
        // The whole file: closing records made here name only CURPs of the
        // content, and a CURP in a line that merely looks like one is content.
        auto content =
            std::make_unique<SigningContent>(path, SigningContent::Source::File, kRegistrosFirma);
        std::vector<char> buffer(kPiezaLectura);
        const std::error_code ec = readFileInPieces(path, buffer, [&](std::string_view piece) {
            (void)content->add(piece);
            return true;
        });
        if (ec) {
            return firma::kBuscaArchivoNoLegible;
        }
        (void)content->finish();
        leido_ = std::move(content);
        escaneo = &leido_->scan();
    }
    const auto& curps = escaneo->curps;
    for (std::size_t i = 0; i < curps.size(); ++i) {
        escribeCampo(registros[i], CampoFirma::Curp, curps[i] + '\0');
    }
    return firma::kOk;
}

FirmaCode OpenSslSigningLibrary::GeneraFirmaDigitalG(std::string& path, std::uint8_t tipo,
                                                     RegistrosFirma& registros) {
    if (!tipoDocumentoValido(tipo)) {
        leido_.reset();
        return firma::kTipoNoValido;
    }
    if (!isRegularFile(path)) {
        leido_.reset();
        return firma::kArchivoMovido;
    }
    path = resolvePath(path);

    std::vector<Firmante> firmantes;
    FirmaCode r = leeFirmantes(registros, firmantes);
    if (r == firma::kOk && firmantes.empty()) {
        r = firma::kSinFirmantes;
    }
    std::vector<ossl::Credencial> credenciales(firmantes.size());
    for (std::size_t i = 0; i < firmantes.size() && r == firma::kOk; ++i) {
        r = cargaCredencial(firmantes[i], credenciales[i]);
    }
    if (r == firma::kOk) {
        r = signPrepared(path, credenciales);
    }
    // What the search found is used by this call or not at all.
    leido_.reset();
    return r;
}

FirmaCode OpenSslSigningLibrary::signPrepared(const std::string& path,
                                              const std::vector<ossl::Credencial>& credenciales) {
    SigningContent* content = nullptr;
    if (pendingFor(path)) {
        content = pendiente_.get();
    } else if (leido_ && leido_->path() == path && leido_->current()) {
        content = leido_.get();
    }
    EscaneoArchivo escaneo;
    if (content) {
        escaneo = content->scan();
    } else if (escaneaArchivo(path, kRegistrosFirma, escaneo)) {
        return firma::kArchivoNoLegible;
    }
    if (escaneo.registros201 > 1) {
        return firma::kVariosRegistros201;
    }
    if (escaneo.terminaEnFeaSinFin) {
        return firma::kRegistroFeaAjeno;
    }
    const bool preparado = content && content == pendiente_.get();
    if (content && content->ok() && escaneo.firmasFinales == 0) {
        const FirmaCode r = content->sign(credenciales);
        if (!preparado) {
            leido_.reset();
        } else if (r == firma::kOk || !content->ok()) {
            // Prepared content that went with a failed copy: applyPendingContent says so.
            pendienteFallido_ = r != firma::kOk;
            pendiente_.reset();
        }
        return r;
    }
    // The closing records the file ends in are checked on a new reading of it,
    // with the content prepared for it in place first.
    leido_.reset();
    if (preparado && !applyPendingContent()) {
        return firma::kSinArchivoTemporal;
    }
    return ossl::escribeFirmado(path, escaneo, credenciales);
}

}  // namespace torva
