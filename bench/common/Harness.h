#pragma once

// What every benchmark shares: a timed job run with its peer in interleaved
// runs, the median and the spread of each, and the verdict of a target.
//
// Spread: the interquartile range over the median, (q3 - q1) / median, with
// the quartiles of the runs by linear interpolation (with five runs, the
// second and fourth fastest). A ratio of medians takes the sum of its two
// jobs' spreads. A target is NOISY when that spread is wider than the margin
// between its figure and its limit (|limit - figure| / figure); NOISY stands
// beside the verdict of the median, and a NOISY target is not MET.
//
// Plain C++ and POSIX, no Qt, no program library: any bench can link it.
#include <sys/types.h>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace torva::bench {

using Steady = std::chrono::steady_clock;

inline constexpr int kRuns = 5;
// A timed job shorter than this is marked SHORT: scale its files up.
inline constexpr double kShortSeconds = 0.9;

double secondsSince(Steady::time_point start);

// One timed job: a callable in this process, or a shell command in a child.
struct Job {
    std::string name;
    // Before each run, untimed: the run's files, a fresh folder.
    std::function<void()> prepare;
    // The timed work in this process; false: the run failed.
    std::function<bool()> call;
    // Or the timed work as `/bin/sh -c command` (prepare may set it); a
    // non-zero status fails the run.
    std::string command;
    // With call: run it in a forked child, whose peak memory is then known.
    // Only for a process with no threads of its own (no Qt application).
    bool forked = false;
    // After each run, untimed: checks and figures of the run.
    std::function<void()> after;
    // Write everything back to disk before the run (sync), so that the last
    // run's write-back is not this run's work.
    bool settle = true;
};

// The runs of one job.
struct Samples {
    std::string name;
    std::vector<double> seconds;
    // Peak resident size of the child of each run (ru_maxrss of wait4), in
    // MB; empty for a job run in this process.
    std::vector<double> peakMb;
    // For a forked call: this process's resident size when it forked, which
    // the child's peak includes (the memory the call added is the difference).
    std::vector<double> forkedFromMb;
    int failures = 0;
};

// The middle and spread of a series of figures.
struct Summary {
    double median = 0;
    double q1 = 0;
    double q3 = 0;
    double min = 0;
    double max = 0;
    // (q3 - q1) / median.
    double spread() const { return median > 0 ? (q3 - q1) / median : 0; }
};

Summary summarize(std::vector<double> figures);

// Runs job once: prepare, settle, the timed work, after.
void runOnce(const Job& job, Samples& into);
// program, peer, program, peer, ... runs times each.
void interleave(const Job& program, Samples& programRuns, const Job& peer, Samples& peerRuns,
                int runs = kRuns);
// A job without a peer, runs times.
Samples repeat(const Job& job, int runs = kRuns);

// Prints a job's runs: each time, the median and the spread.
void printSamples(const Samples& samples);

// The targets of a bench, each printed with MET, MISSED or NOISY; the exit
// status says the worst: 1 for a miss or an incomplete run, 2 when only
// NOISY, 0 when every target was met.
class Verdicts {
  public:
    // The ratio of the medians of program and peer against limit.
    void ratio(const std::string& target, const Samples& program, const Samples& peer,
               double limit);
    // One figure per run (a gap in ms, a memory size) against limit on its
    // median; the spread here is the interquartile range in the figure's unit.
    void value(const std::string& target, const std::vector<double>& figures, double limit,
               const char* unit);
    // A run that did not do its whole job: no verdict holds.
    void incomplete(const std::string& what);
    int exitStatus() const;

  private:
    void print(const std::string& target, double figure, double limit, const char* unit, bool noisy,
               const std::string& spread);
    bool missed_ = false;
    bool noisy_ = false;
};

// Children that keep the cores busy while they live (`while :; do :; done`),
// ended by their ids when the object goes.
class Spinners {
  public:
    explicit Spinners(int count);
    ~Spinners();
    Spinners(const Spinners&) = delete;
    Spinners& operator=(const Spinners&) = delete;

  private:
    std::vector<pid_t> pids_;
};

// Forces every regular file of folder to disk, one fsync each; the files
// synced, or -1 when one could not be.
int fsyncFiles(const std::string& folder);
// A bench's own fsync helper for peers: `bench --fsync FOLDER` syncs the
// files of FOLDER and exits. True when argv asked for it; status is the exit.
bool fsyncCommand(int argc, char** argv, int& status);
// `this-program --fsync 'folder'`, for a peer's command line.
std::string fsyncCommandLine(const std::string& folder);

// The process's peak resident size started again from its present size
// (Linux clear_refs); false when it cannot be.
bool resetPeakMemory();
// A field of /proc/self/status ("VmRSS", "VmHWM") in MB, 0 when unknown.
double statusMb(const char* field);

}  // namespace torva::bench
