#pragma once

#include "platform/FolderLock.h"
#include "platform/OperatorDialogs.h"

namespace torva {

// Every running program shares the installation's profile list; creating,
// deleting, reordering or restoring profiles needs it alone, so that no
// other program's profile index comes to name another key's file.

// The list taken alone (or no lock to take): true. Otherwise the operator
// is told why, and false.
bool takeProfileListAlone(FolderLock* lock, OperatorDialogs& dialogs);
// Back to shared after takeProfileListAlone.
void shareProfileList(FolderLock* lock);

}  // namespace torva
