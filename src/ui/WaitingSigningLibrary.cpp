/*
 * Forwards the real signing library's search, signing and apply calls to the worker thread, each
 * capturing its arguments and result by reference and returning once the worker is done;
 * prepareContent alone runs on the caller's thread.
 */
#include "ui/WaitingSigningLibrary.h"

#include "ui/WorkerThread.h"

namespace torva::ui {

FirmaCode WaitingSigningLibrary::BuscaCurpsG(std::string& path, std::uint8_t tipoDocumento,
                                             RegistrosFirma& registros) {
    // Value-initialized; run either fills it or throws again what the library threw.
    FirmaCode result{};
    worker_.run([&] { result = library_.BuscaCurpsG(path, tipoDocumento, registros); });
    return result;
}

FirmaCode WaitingSigningLibrary::GeneraFirmaDigitalG(std::string& path, std::uint8_t tipoDocumento,
                                                     RegistrosFirma& registros) {
    FirmaCode result{};
    worker_.run([&] { result = library_.GeneraFirmaDigitalG(path, tipoDocumento, registros); });
    return result;
}

// The content is written where the caller runs, as the repair that makes it.
std::unique_ptr<PendingContent> WaitingSigningLibrary::prepareContent(const std::string& path) {
    return library_.prepareContent(path);
}

bool WaitingSigningLibrary::applyPendingContent() {
    bool result = false;
    worker_.run([&] { result = library_.applyPendingContent(); });
    return result;
}

}  // namespace torva::ui
