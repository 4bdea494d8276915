/*
 * Builds the end-of-pass status line from the failed-file count. It names the single failure, or
 * the first of several, and gives an empty string when nothing failed.
 */
#include "cycle/FallasPasada.h"

namespace torva {
namespace {

constexpr const char* kPrefijo = "ERROR: ";
constexpr const char* kQueFallo = " enviar o recibir";

}  // namespace

std::string reporteFallas(const PassFaults& faults) {
    if (faults.failed == 0) {
        return {};
    }
    if (faults.failed == 1) {
        return std::string(kPrefijo) + "1 archivo no se pudo" + kQueFallo + ": " +
               faults.firstFailed;
    }
    // With failed 3 and first X, the line reads "ERROR: 3 archivos no se pudieron enviar o
    // recibir, el primero X".
    return std::string(kPrefijo) + std::to_string(faults.failed) + " archivos no se pudieron" +
           kQueFallo + ", el primero " + faults.firstFailed;
}

}  // namespace torva
