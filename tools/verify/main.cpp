// torva-verify FILE CERTIFICATE
// Checks every closing signature record of a signed validation file against
// the broker's certificate (X.509, DER or PEM): that the certificate's key
// signed the content on behalf of the record's CURP, which the file names.
// Exit status 0 when all of them verify, 1 when one does not, 2 on wrong usage,
// 3 when the check itself failed (out of memory, a path it cannot take).
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/FileNames.h"
#include "signing/openssl/SignedFileCheck.h"

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>
#endif

namespace {

// The arguments in UTF-8. Windows hands argv in the ANSI code page, which
// cannot hold every name: the wide command line can.
std::vector<std::string> arguments([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
    std::vector<std::string> args;
#ifdef _WIN32
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide) {
        for (int i = 0; i < count; ++i) {
            args.push_back(torva::fromFsPath(std::filesystem::path(wide[i])));
        }
        LocalFree(wide);
        return args;
    }
#endif
    args.assign(argv, argv + argc);
    return args;
}

int verify(const std::vector<std::string>& args) {
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: %s FILE CERTIFICATE\n",
                     args.empty() ? "torva-verify" : args[0].c_str());
        return 2;
    }
    const torva::ResultadoVerificacion result = torva::verificaArchivoFirmado(args[1], args[2]);
    for (const std::string& line : result.lines) {
        std::printf("%s\n", line.c_str());
    }
    std::printf("%s\n", result.code == torva::verifica::kValida ? "OK" : "FAILED");
    return result.code == torva::verifica::kValida ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return verify(arguments(argc, argv));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "torva-verify: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "torva-verify: unexpected error\n");
    }
    return 3;
}
