#include "signing/openssl/OpenSslSigningLibrary.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "signing/openssl/Credentials.h"
#include "signing/openssl/SignedCopy.h"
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

struct OpenSslSigningLibrary::Copia {
    std::string path;
    std::optional<FileTime> time;
    std::optional<std::uintmax_t> size;
    EscaneoArchivo escaneo;
    std::unique_ptr<TemporaryFileWriter> copia;  // none when it could not be written
    std::unique_ptr<ossl::Sha256> sha;
};

namespace {

using Copia = OpenSslSigningLibrary::Copia;

// The file at path as it is now, before its bytes are read.
std::unique_ptr<Copia> empiezaCopia(const std::string& path) {
    auto copia = std::make_unique<Copia>();
    copia->path = path;
    copia->time = modificationTime(path);
    copia->size = fileSize(path);
    copia->copia = std::make_unique<TemporaryFileWriter>(path);
    if (copia->copia->error()) {
        copia->copia.reset();
    } else {
        copia->sha = std::make_unique<ossl::Sha256>();
    }
    return copia;
}

// Scans the bytes and adds them to the copy and its digest; a copy that
// fails is dropped, the scan goes on.
void agrega(Copia& copia, EscaneaArchivo& escaneo, std::string_view bytes) {
    escaneo.lee(bytes);
    if (copia.copia && (!copia.sha->update(bytes) || copia.copia->write(bytes))) {
        copia.copia.reset();
        copia.sha.reset();
    }
}

bool vigente(const Copia& copia, const std::string& path) {
    return copia.path == path && copia.time && copia.time == modificationTime(path) &&
           copia.size == fileSize(path);
}

}  // namespace

class OpenSslSigningLibrary::Writer final : public PendingContent {
  public:
    Writer(OpenSslSigningLibrary& library, std::unique_ptr<Copia> copia)
        : library_(library), copia_(std::move(copia)), escaneo_(kRegistrosFirma) {}

    bool write(std::string_view bytes) override {
        if (copia_ && copia_->copia) {
            agrega(*copia_, escaneo_, bytes);
        }
        return copia_ && copia_->copia;
    }

    bool finish() override {
        if (!copia_ || !copia_->copia) {
            return false;
        }
        copia_->escaneo = escaneo_.termina();
        library_.pendiente_ = std::move(copia_);
        return true;
    }

  private:
    OpenSslSigningLibrary& library_;
    std::unique_ptr<Copia> copia_;
    EscaneaArchivo escaneo_;
};

OpenSslSigningLibrary::OpenSslSigningLibrary() = default;
OpenSslSigningLibrary::~OpenSslSigningLibrary() = default;

bool OpenSslSigningLibrary::pendingFor(const std::string& path) const {
    return pendiente_ && vigente(*pendiente_, path);
}

std::unique_ptr<PendingContent> OpenSslSigningLibrary::prepareContent(const std::string& path) {
    leido_.reset();
    (void)applyPendingContent();
    // A file that cannot be replaced is left to the caller's own writing,
    // which reports it.
    if (!isRegularFile(path) || isReadOnly(path)) {
        return nullptr;
    }
    std::unique_ptr<Copia> copia = empiezaCopia(resolvePath(path));
    if (!copia->copia) {
        return nullptr;
    }
    return std::make_unique<Writer>(*this, std::move(copia));
}

bool OpenSslSigningLibrary::applyPendingContent() {
    if (std::exchange(pendienteFallido_, false)) {
        return false;
    }
    const std::unique_ptr<Copia> copia = std::move(pendiente_);
    // A file changed since keeps what it has now.
    if (!copia || !vigente(*copia, copia->path)) {
        return true;
    }
    return !copia->copia->finish() && !replaceWithTemporary(copia->copia->temporary(), copia->path);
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
        escaneo = &pendiente_->escaneo;
    } else {
        if (pendiente_ && pendiente_->path == path) {
            pendiente_.reset();
        }
        // The whole file: closing records made here name only CURPs of the
        // content, and a CURP in a line that merely looks like one is content.
        std::unique_ptr<Copia> copia = empiezaCopia(path);
        EscaneaArchivo escaneando(kRegistrosFirma);
        std::vector<char> buffer(kPiezaLectura);
        const std::error_code ec = readFileInPieces(path, buffer, [&](std::string_view piece) {
            agrega(*copia, escaneando, piece);
            return true;
        });
        if (ec) {
            return firma::kBuscaArchivoNoLegible;
        }
        copia->escaneo = escaneando.termina();
        leido_ = std::move(copia);
        escaneo = &leido_->escaneo;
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
    Copia* copia = nullptr;
    if (pendingFor(path)) {
        copia = pendiente_.get();
    } else if (leido_ && vigente(*leido_, path)) {
        copia = leido_.get();
    }
    EscaneoArchivo escaneo;
    if (copia) {
        escaneo = copia->escaneo;
    } else if (escaneaArchivo(path, kRegistrosFirma, escaneo)) {
        return firma::kArchivoNoLegible;
    }
    if (escaneo.registros201 > 1) {
        return firma::kVariosRegistros201;
    }
    if (escaneo.terminaEnFeaSinFin) {
        return firma::kRegistroFeaAjeno;
    }
    const bool preparado = copia && copia == pendiente_.get();
    if (copia && copia->copia && escaneo.firmasFinales == 0) {
        const std::unique_ptr<TemporaryFileWriter> escrito = std::move(copia->copia);
        const std::unique_ptr<ossl::Sha256> sha = std::move(copia->sha);
        (preparado ? pendiente_ : leido_).reset();
        const FirmaCode r = ossl::terminaFirmado(*escrito, *sha, path, escaneo, credenciales);
        // The prepared content went with the copy: applyPendingContent says so.
        pendienteFallido_ = preparado && r != firma::kOk;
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
