// A busy office's first start of a day: the purge of 20,000 sent copies,
// 2,000 files in the receive folder, 1,000 pending markers and five route
// folders of 1,000 files each, its files handled on the window's worker
// thread as in the main window, with the longest gap in event processing
// meanwhile; next to the bare deletions and copies of as many files with
// nothing else (figure only, no target).
// Each job runs five times, interleaved with its peer; see common/Harness.h
// for the verdicts.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <QApplication>
#include <vector>

#include "common/Harness.h"
#include "common/Window.h"
#include "cycle/DepuraArchivos.h"
#include "form/MainState.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "ui/WorkerThread.h"

namespace {

using namespace torva;
using namespace torva::bench;

constexpr int kToday = 100;
constexpr double kGapLimitMs = 100;

std::string name(char letter, int folio, int day) {
    char text[32];
    std::snprintf(text, sizeof text, "%c1234%03d.%03d", letter, folio % 1000, day);
    return text;
}

void fill(const std::string& dir, char letter, int count, int firstDay, int days) {
    makeDirectory(dir);
    for (int i = 0; i < count; ++i) {
        const std::string path = joinPath(dir, name(letter, i, firstDay + (i / 1000) % days));
        test::writeBytes(path, "501|1234|\r\n");
    }
}

// One office's folders before the purge.
struct Folders {
    test::TempDir dir;
    std::string send = dir.file("env");
    std::string receive = dir.file("rec");
    std::vector<std::string> routes;

    Folders() {
        makeDirectory(send);
        // Sent copies of twenty days, half of them past the retention.
        fill(joinPath(send, "Enviados"), 'm', 20000, kToday - 29, 20);
        // Half yesterday's responses, half today's.
        fill(receive, 'r', 2000, kToday - 1, 2);
        fill(joinPath(send, "Pend"), 'm', 1000, kToday - 1, 1);
        for (int k = 0; k < 5; ++k) {
            routes.push_back(dir.file("ruta" + std::to_string(k)));
            fill(routes.back(), 'e', 1000, kToday - 1, 1);
        }
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf(
        "DepuraArchivos: 20,000 sent copies, 2,000 received, 1,000 markers, 5 routes of "
        "1,000\n");

    // Every office stays on disk until the runs are done: files created soon
    // after many were deleted are slow on this file system.
    std::vector<std::unique_ptr<Folders>> offices;
    test::ScriptedDialogs dialogs;
    SettableClock clock{{2026, 4, 10, 8, 0, 0}};
    ui::WorkerThread worker;
    std::unique_ptr<MainState> state;
    std::vector<double> gaps;
    int incomplete = 0;
    std::string evento;

    Job purge;
    purge.name = "DepuraArchivos on the worker";
    purge.prepare = [&] {
        offices.push_back(std::make_unique<Folders>());
        const Folders& f = *offices.back();
        state = std::make_unique<MainState>();
        state->config.set(slot::kUser, "usuario1234");
        state->config.set(slot::kSendDir, f.send);
        state->config.set(slot::kReceiveDir, f.receive);
        state->config.set(slot::kRoutes, "1");
        state->config.set(slot::kPurge, "1");
        state->lists.set(ListId::EnvioLocal, f.routes);
        state->julianDay = kToday;
    };
    purge.call = [&] {
        MainPorts ports{dialogs, clock, {"pc", "127.0.0.1"}};
        ports.worker = &worker;
        CycleContext ctx = cycleContext(*state, ports);
        GapProbe probe;
        probe.start();
        DepuraArchivos(ctx);
        gaps.push_back(probe.stopMs());
        return true;
    };
    purge.after = [&] {
        const Folders& f = *offices.back();
        std::error_code ec;
        const std::size_t sent = listDirectory(joinPath(f.send, "Enviados"), ec).size();
        const std::size_t received = listDirectory(f.receive, ec).size() - 1;  // Respalda
        incomplete += sent != 10000 || received != 1000;
        std::printf("  left: %zu sent copies, %zu received files\n", sent, received);
        evento = state->captions.get(Caption::Evento);
    };

    // The floor: 17,000 deletions and 1,000 copies, by name, with nothing else.
    std::vector<std::unique_ptr<test::TempDir>> floors;
    Job floor;
    floor.name = "17,000 deletions and 1,000 copies, bare";
    floor.prepare = [&] {
        floors.push_back(std::make_unique<test::TempDir>());
        fill(floors.back()->file("suelo"), 'r', 18000, 1, 1);
        makeDirectory(floors.back()->file("copias"));
    };
    floor.call = [&] {
        const std::filesystem::path from = toFsPath(floors.back()->file("suelo"));
        const std::filesystem::path to = toFsPath(floors.back()->file("copias"));
        int i = 0;
        for (const auto& entry : std::filesystem::directory_iterator(from)) {
            if (i++ < 1000) {
                std::filesystem::copy_file(entry.path(), to / entry.path().filename());
            }
            std::filesystem::remove(entry.path());
        }
        return true;
    };

    Samples purges;
    Samples floorRuns;
    interleave(purge, purges, floor, floorRuns);
    printSamples(purges);
    printSamples(floorRuns);
    std::printf("  last Evento: %s\n", evento.c_str());
    const Summary p = summarize(purges.seconds);
    const Summary f = summarize(floorRuns.seconds);
    std::printf("  purge / bare: %.2fx (no target)\n", p.median / f.median);

    Verdicts verdicts;
    if (incomplete > 0) {
        verdicts.incomplete("a purge did not leave 10,000 sent copies and 1,000 received files");
    }
    verdicts.value("longest gap in events during the purge (median of runs)", gaps, kGapLimitMs,
                   " ms");
    return verdicts.exitStatus();
}
