#include "common/Harness.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace torva::bench {
namespace {

// The quantile q of sorted figures, by linear interpolation.
double quantile(const std::vector<double>& sorted, double q) {
    const double at = q * static_cast<double>(sorted.size() - 1);
    const auto low = static_cast<std::size_t>(std::floor(at));
    const std::size_t high = std::min(low + 1, sorted.size() - 1);
    return sorted[low] + (sorted[high] - sorted[low]) * (at - static_cast<double>(low));
}

pid_t spawnShell(const std::string& command) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// Waits for pid: true when it exited with status 0; its peak memory in MB.
bool reap(pid_t pid, double& peakMb) {
    int status = 0;
    rusage usage{};
    pid_t got = 0;
    do {
        got = ::wait4(pid, &status, 0, &usage);
    } while (got < 0 && errno == EINTR);
    if (got != pid) {
        return false;
    }
    peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kB on Linux
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string percent(double fraction) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f%%", fraction * 100);
    return text;
}

}  // namespace

double secondsSince(Steady::time_point start) {
    return std::chrono::duration<double>(Steady::now() - start).count();
}

Summary summarize(std::vector<double> figures) {
    Summary s;
    if (figures.empty()) {
        return s;
    }
    std::sort(figures.begin(), figures.end());
    s.min = figures.front();
    s.max = figures.back();
    s.median = quantile(figures, 0.5);
    s.q1 = quantile(figures, 0.25);
    s.q3 = quantile(figures, 0.75);
    return s;
}

void runOnce(const Job& job, Samples& into) {
    into.name = job.name;
    if (job.prepare) {
        job.prepare();
    }
    if (job.settle) {
        ::sync();
    }
    bool ok = false;
    double peak = -1;
    const auto start = Steady::now();
    if (!job.command.empty()) {
        const pid_t pid = spawnShell(job.command);
        ok = pid > 0 && reap(pid, peak);
    } else if (job.forked) {
        std::fflush(nullptr);
        into.forkedFromMb.push_back(statusMb("VmRSS"));
        const pid_t pid = ::fork();
        if (pid == 0) {
            const bool done = job.call();
            std::fflush(nullptr);
            ::_exit(done ? 0 : 1);
        }
        ok = pid > 0 && reap(pid, peak);
    } else {
        ok = job.call();
    }
    into.seconds.push_back(secondsSince(start));
    if (peak >= 0) {
        into.peakMb.push_back(peak);
    }
    if (!ok) {
        ++into.failures;
        std::printf("  (%s: run %zu failed)\n", job.name.c_str(), into.seconds.size());
    }
    if (job.after) {
        job.after();
    }
}

void interleave(const Job& program, Samples& programRuns, const Job& peer, Samples& peerRuns,
                int runs) {
    for (int i = 0; i < runs; ++i) {
        runOnce(program, programRuns);
        runOnce(peer, peerRuns);
    }
}

Samples repeat(const Job& job, int runs) {
    Samples samples;
    samples.name = job.name;
    for (int i = 0; i < runs; ++i) {
        runOnce(job, samples);
    }
    return samples;
}

void printSamples(const Samples& samples) {
    const Summary s = summarize(samples.seconds);
    std::string runs;
    for (const double t : samples.seconds) {
        char text[24];
        std::snprintf(text, sizeof text, "%s%.2f", runs.empty() ? "" : " ", t);
        runs += text;
    }
    std::printf("  %-44s median %7.3f s  spread (IQR/median) %4s  runs: %s s%s%s\n",
                samples.name.c_str(), s.median, percent(s.spread()).c_str(), runs.c_str(),
                s.median < kShortSeconds ? "  SHORT (under a second)" : "",
                samples.failures ? "  FAILED RUNS" : "");
    if (!samples.peakMb.empty()) {
        const Summary m = summarize(samples.peakMb);
        std::printf("  %-44s peak memory median %.1f MB (%.1f to %.1f)\n", "", m.median, m.min,
                    m.max);
    }
}

void Verdicts::ratio(const std::string& target, const Samples& program, const Samples& peer,
                     double limit) {
    if (program.failures || peer.failures || program.seconds.empty() || peer.seconds.empty()) {
        incomplete(target + ": a run failed");
        return;
    }
    const Summary p = summarize(program.seconds);
    const Summary q = summarize(peer.seconds);
    const double figure = p.median / q.median;
    const double spread = p.spread() + q.spread();
    const double margin = std::fabs(limit - figure) / figure;
    print(target, figure, limit, "x", spread > margin,
          "spread " + percent(spread) + " (" + percent(p.spread()) + " + " + percent(q.spread()) +
              "), margin " + percent(margin));
}

void Verdicts::value(const std::string& target, const std::vector<double>& figures, double limit,
                     const char* unit) {
    if (figures.empty()) {
        incomplete(target + ": no figures");
        return;
    }
    const Summary s = summarize(figures);
    const double iqr = s.q3 - s.q1;
    char text[96];
    std::snprintf(text, sizeof text, "IQR %.1f%s, margin %.1f%s, runs %.1f to %.1f%s", iqr, unit,
                  std::fabs(limit - s.median), unit, s.min, s.max, unit);
    print(target, s.median, limit, unit, iqr > std::fabs(limit - s.median), text);
}

void Verdicts::print(const std::string& target, double figure, double limit, const char* unit,
                     bool noisy, const std::string& spread) {
    const bool met = figure <= limit;
    missed_ = missed_ || !met;
    noisy_ = noisy_ || noisy;
    std::printf("TARGET %-56s %8.2f%s (limit %.2f%s)  %s%s\n       %s\n", target.c_str(), figure,
                unit, limit, unit, met ? "MET" : "MISSED", noisy ? "  NOISY" : "", spread.c_str());
}

void Verdicts::incomplete(const std::string& what) {
    missed_ = true;
    std::printf("INCOMPLETE %s\n", what.c_str());
}

int Verdicts::exitStatus() const {
    return missed_ ? 1 : noisy_ ? 2 : 0;
}

Spinners::Spinners(int count) {
    for (int i = 0; i < count; ++i) {
        const pid_t pid = spawnShell("while :; do :; done");
        if (pid > 0) {
            pids_.push_back(pid);
        }
    }
}

Spinners::~Spinners() {
    for (const pid_t pid : pids_) {
        ::kill(pid, SIGKILL);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

int fsyncFiles(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return -1;
    }
    int synced = 0;
    bool failed = false;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string path = folder + "/" + entry->d_name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            continue;
        }
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        failed = failed || fd < 0 || ::fsync(fd) != 0;
        if (fd >= 0) {
            ::close(fd);
        }
        ++synced;
    }
    ::closedir(dir);
    return failed ? -1 : synced;
}

bool fsyncCommand(int argc, char** argv, int& status) {
    if (argc != 3 || std::strcmp(argv[1], "--fsync") != 0) {
        return false;
    }
    status = fsyncFiles(argv[2]) < 0 ? 1 : 0;
    return true;
}

std::string fsyncCommandLine(const std::string& folder) {
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    return "'" + std::string(self, n > 0 ? static_cast<std::size_t>(n) : 0) + "' --fsync '" +
           folder + "'";
}

bool resetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

double statusMb(const char* field) {
    std::ifstream status("/proc/self/status");
    const std::string key = std::string(field) + ":";
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(key, 0) == 0) {
            return std::atof(line.c_str() + key.size()) / 1024.0;
        }
    }
    return 0;
}

}  // namespace torva::bench
