/*
 * Switches the folder lock over the profile list between exclusive and shared use; a null lock
 * always counts as taken.
 */
#include "profiles/ProfileListLock.h"

namespace torva {

bool takeProfileListAlone(FolderLock* lock, OperatorDialogs& dialogs) {
    if (!lock || lock->makeExclusive()) {
        return true;
    }
    showCritical(dialogs,
                 "Otro programa abierto en esta instalación, en este u otro equipo, usa "
                 "la lista de patentes. Ciérrelo para crear, eliminar, reordenar o "
                 "recuperar patentes.");
    return false;
}

void shareProfileList(FolderLock* lock) {
    if (lock) {
        lock->makeShared();
    }
}

}  // namespace torva
