/*
 * Guards a send folder so that one program at a time runs the validation cycle on it.
 * takeSendFolder tries the lock file in the folder and tells the operator why a start is refused.
 * releaseSendFolder lets the lock go when the cycle stops.
 */
#include "cycle/SendFolderLock.h"

#include "names/WorkDirs.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "profiles/ErrorText.h"

namespace torva {

bool takeSendFolder(CycleContext& ctx) {
    // With no lock object set, the start goes on unguarded.
    if (!ctx.sendLock) {
        return true;
    }
    const std::string send = workDirs(ctx.config).send;
    if (!isDirectory(send)) {
        return true;  // the cycle's own checks tell of a missing folder
    }
    const std::string path = joinPath(resolvePath(send), kSendFolderLockName);
    std::string heldBy;
    std::error_code error;
    switch (ctx.sendLock->lock(path, ctx.lockHolder, heldBy, error)) {
        case FolderLock::Outcome::Taken:
            return true;
        case FolderLock::Outcome::HeldElsewhere: {
            // "computer\nuser\n", as lockHolder writes it.
            const auto cut = heldBy.find('\n');
            // For "EQUIPO\nUSUARIO\n" this gives "EQUIPO" and "USUARIO". With no newline the user
            // is empty and shows as "(desconocido)".
            const std::string computer = heldBy.substr(0, cut);
            std::string user = cut == std::string::npos ? std::string() : heldBy.substr(cut + 1);
            user = user.substr(0, user.find('\n'));
            showCritical(ctx.dialogs,
                         "El ciclo de validación de la carpeta " + send +
                             " ya se está ejecutando en el equipo " +
                             (computer.empty() ? std::string("(desconocido)") : computer) +
                             " con el usuario " +
                             (user.empty() ? std::string("(desconocido)") : user) +
                             ". No se iniciará en esta ventana.");
            return false;
        }
        case FolderLock::Outcome::Failed:
            break;
    }
    // Reached only by Failed: the lock file could not be made, and error tells why.
    showCritical(ctx.dialogs, "ERROR, no se pudo crear " + path + ": " + errorText(error) +
                                  ". No se iniciará el ciclo de validación.");
    return false;
}

void releaseSendFolder(CycleContext& ctx) {
    // Does nothing without a lock object, since takeSendFolder then took nothing.
    if (ctx.sendLock) {
        ctx.sendLock->unlock();
    }
}

}  // namespace torva
