#include "ui/CupsJobStatus.h"

#if !defined(_WIN32) && !defined(__APPLE__)
#include <dlfcn.h>
#endif

namespace torva::ui {

#if defined(_WIN32) || defined(__APPLE__)

bool cupsRefusedLastRequest() {
    return false;
}

#else

namespace {

// IPP status codes from 0x0400 on are client and server errors.
constexpr int kFirstIppError = 0x0400;

}  // namespace

bool cupsRefusedLastRequest() {
    // Only a libcups already loaded (by Qt's print support) has an answer.
    void* cups = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!cups) {
        return false;
    }
    using LastError = int (*)();
    const auto lastError = reinterpret_cast<LastError>(dlsym(cups, "cupsLastError"));
    const bool refused = lastError && lastError() >= kFirstIppError;
    dlclose(cups);
    return refused;
}

#endif

}  // namespace torva::ui
