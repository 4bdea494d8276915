#include "platform/FileNames.h"

namespace torva {

// The system itself matches names without regard to case.
std::string resolvePath(const std::string& path) {
    return path;
}

}  // namespace torva
