/*
 * Hands out one FileOps with the default calls, built once on first use and shared by every
 * caller.
 */
#include "platform/FileOps.h"

namespace torva {

const FileOps& systemFileOps() {
    static const FileOps ops;
    return ops;
}

}  // namespace torva
