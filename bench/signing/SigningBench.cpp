// Signs a large pedimento ("m") file with its line repair, and a large "c"
// file, in place, as the outgoing pass does (`AjustaRegistros`, then
// `FirmaArchivo` over the OpenSSL signing library), next to
// `openssl dgst -sha256 -sign` on the same file and key.
//
// Every job is a process of its own (this program started again with --job,
// or the openssl command), timed from its start to its end and measured by
// its peak resident memory (ru_maxrss from wait4). The files start at 50 MB
// and grow until openssl's job takes about a second. Five rounds, ours and
// the peer's in turn, each on a fresh copy already on disk. Targets: the
// median time at most 1.5 x openssl's, and a peak at most 16 MB above
// openssl's. A time target whose rounds spread wider than its margin says
// NOISY. Exits 1 when a target is missed or a signature does not verify.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cycle/LineRepair.h"
#include "signing/FirmaArchivo.h"
#include "signing/openssl/OpenSslSigningLibrary.h"
#include "signing/openssl/SignedFileCheck.h"
#include "signing/SigningCodes.h"

namespace {

namespace fs = std::filesystem;

const std::string kPass = "Bench#2024";
constexpr int kRounds = 5;
constexpr double kTimeLimit = 1.5;
constexpr double kMemoryLimitMb = 16;
constexpr double kJobSeconds = 1.0;
constexpr std::uintmax_t kStartSize = 50u << 20;
constexpr std::uintmax_t kMaxSize = 4ull << 30;

// Message boxes of a job go to stderr: a job that shows one has failed.
class PrintedDialogs final : public torva::OperatorDialogs {
  public:
    torva::DialogAnswer message(const std::string&, const std::string& text, torva::DialogIcon,
                                torva::DialogButtons) override {
        std::fprintf(stderr, "%s\n", text.c_str());
        shown = true;
        return torva::DialogAnswer::Ok;
    }
    void beep() override {}
    void setBusy(bool) override {}
    void showComponentError(int) override {}
    bool shown = false;
};

// The job: bench_signing --job <m|c> file key cer. Exit 0 when signed.
int job(char** argv) {
    const bool pedimento = std::strcmp(argv[2], "m") == 0;
    std::string path = argv[3];
    torva::ConfigRecord config;
    config.set(torva::slot::kKeyFile, argv[4]);
    config.set(torva::slot::kCertFile, argv[5]);
    config.set(torva::slot::kKeyPassword, kPass);
    config.set(torva::slot::kRecord500Length, "24");
    PrintedDialogs dialogs;
    torva::OpenSslSigningLibrary library;
    // As the outgoing pass does: the repair goes to the library, which signs it.
    if (pedimento && !torva::ok(torva::AjustaRegistros(path, config, dialogs, library))) {
        return 1;
    }
    std::uint8_t tipo = pedimento ? torva::firma::kTipoPedimento : torva::firma::kTipoC;
    const auto result = torva::FirmaArchivo(path, tipo, config, library, dialogs);
    if (pedimento && !torva::ok(torva::confirmaAjuste(path, library, dialogs))) {
        return 1;
    }
    return result == torva::firma::kFirmado && !dialogs.shown ? 0 : 1;
}

struct Run {
    bool ok = false;
    double seconds = 0;
    double peakMb = 0;
};

// Starts the program with its arguments and waits for it.
Run runProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv.data());
        _exit(127);
    }
    Run run;
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) {
        return run;
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024;  // kB on Linux
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

int quiet(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

// A validation file of about size bytes, written line by line.
void makeFile(const std::string& path, std::uintmax_t size, char letter) {
    std::ofstream out(path, std::ios::binary);
    std::uintmax_t written = 0;
    const auto put = [&](const std::string& line) {
        out << line;
        written += line.size();
    };
    put("500|1|1234|3420|0|123456\r\n501|1234|4001234|GODE561231HDFRRN09|\r\n201|4001234|\r\n");
    for (int i = 0; written < size; ++i) {
        put("551|4001234|" + std::to_string(i) + "|8471300100|PIEZA|1000.00|USD|\r\n");
    }
    put(std::string("801|") + letter + "1234001.123|1|99999|999|\r\n");
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool allMet = true;

// MET or MISSED on the median; NOISY when the rounds' ratios spread wider
// than the distance from the median to the limit.
void timeVerdict(const char* what, const std::vector<double>& ratios) {
    const double m = median(ratios);
    const auto [lo, hi] = std::minmax_element(ratios.begin(), ratios.end());
    const double spread = (*hi - *lo) / 2;
    const bool met = m <= kTimeLimit;
    const bool noisy = spread > std::abs(kTimeLimit - m);
    allMet = allMet && met;
    std::printf("TARGET %-44s %6.2f x (spread +-%.2f, limit %.2f x)  %s%s\n", what, m, spread,
                kTimeLimit, met ? "MET" : "MISSED", noisy ? " NOISY" : "");
}

void memoryVerdict(const char* what, double oursMb, double peerMb) {
    const double over = oursMb - peerMb;
    const bool met = over <= kMemoryLimitMb;
    allMet = allMet && met;
    std::printf("TARGET %-44s %+6.1f MB (%.1f vs %.1f MB, limit +%.0f MB)  %s\n", what, over,
                oursMb, peerMb, kMemoryLimitMb, met ? "MET" : "MISSED");
}

struct Setup {
    std::string self, dir, pem, key, cer, file;
};

std::vector<std::string> peerArgs(const Setup& s) {
    return {"openssl",       "dgst", "-sha256",          "-sign", s.pem, "-passin",
            "pass:" + kPass, "-out", s.dir + "/sig.bin", s.file};
}

// Copies the unsigned file in place and puts it on disk before the clock starts.
void fresh(const std::string& from, const std::string& to) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    ::sync();
}

void compare(const Setup& s, const char* letter, const char* label) {
    const std::string original = s.dir + "/unsigned-" + letter;
    std::uintmax_t size = kStartSize;
    makeFile(original, size, letter[0]);
    // Grows the file until openssl's job takes about a second.
    for (;;) {
        fresh(original, s.file);
        const Run probe = runProcess(peerArgs(s));
        if (!probe.ok || probe.seconds >= kJobSeconds * 0.9 || size >= kMaxSize) {
            break;
        }
        size = std::min(kMaxSize, static_cast<std::uintmax_t>(static_cast<double>(size) *
                                                              kJobSeconds / probe.seconds));
        makeFile(original, size, letter[0]);
    }
    std::vector<double> ours, peer, ratios;
    double oursPeak = 0;
    double peerPeak = 0;
    bool ok = true;
    for (int round = 0; round < kRounds && ok; ++round) {
        fresh(original, s.file);
        const Run a = runProcess({s.self, "--job", letter, s.file, s.key, s.cer});
        fresh(original, s.file);
        const Run b = runProcess(peerArgs(s));
        ok = a.ok && b.ok;
        ours.push_back(a.seconds);
        peer.push_back(b.seconds);
        ratios.push_back(a.seconds / b.seconds);
        oursPeak = std::max(oursPeak, a.peakMb);
        peerPeak = std::max(peerPeak, b.peakMb);
    }
    fresh(original, s.file);
    const bool verifies = ok && runProcess({s.self, "--job", letter, s.file, s.key, s.cer}).ok &&
                          torva::verificaArchivoFirmado(s.file, s.cer).code == 0;
    std::printf("%s: %.0f MB, %d rounds in turn\n", label,
                static_cast<double>(fs::file_size(original)) / (1 << 20), kRounds);
    if (!ok || !verifies) {
        std::printf("  a job failed or the signature does not verify\n");
        allMet = false;
        return;
    }
    std::printf("  ours (process start included):   median %7.3f s  [%.3f .. %.3f]\n", median(ours),
                *std::min_element(ours.begin(), ours.end()),
                *std::max_element(ours.begin(), ours.end()));
    std::printf("  openssl dgst -sha256 -sign:      median %7.3f s  [%.3f .. %.3f]\n", median(peer),
                *std::min_element(peer.begin(), peer.end()),
                *std::max_element(peer.begin(), peer.end()));
    std::printf("  signature verifies: yes\n");
    timeVerdict((std::string(label) + ": time over openssl's").c_str(), ratios);
    memoryVerdict((std::string(label) + ": peak memory over openssl's").c_str(), oursPeak,
                  peerPeak);
    fs::remove(original);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::strcmp(argv[1], "--job") == 0) {
        return job(argv);
    }
    Setup s;
    s.self = fs::canonical("/proc/self/exe").string();
    s.dir = (fs::temp_directory_path() / "torva-bench-signing").string();
    fs::remove_all(s.dir);
    fs::create_directories(s.dir);
    s.pem = s.dir + "/agente.pem";
    s.key = s.dir + "/agente.key";
    s.cer = s.dir + "/agente.cer";
    if (quiet("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -aes-256-cbc -pass "
              "pass:" +
              kPass + " -out " + s.pem) ||
        quiet("openssl pkcs8 -topk8 -in " + s.pem + " -passin pass:" + kPass +
              " -outform DER -v2 aes-256-cbc -passout pass:" + kPass + " -out " + s.key) ||
        quiet("openssl req -x509 -new -key " + s.pem + " -passin pass:" + kPass +
              " -days 30 -subj /CN=bench -outform DER -out " + s.cer)) {
        std::fprintf(stderr, "the openssl command could not make the key and certificate\n");
        return 1;
    }
    s.file = s.dir + "/m1234001.123";
    compare(s, "m", "m file, line repair and signature");
    s.file = s.dir + "/c1234001.123";
    compare(s, "c", "c file, signature");
    fs::remove_all(s.dir);
    return allMet ? 0 : 1;
}
