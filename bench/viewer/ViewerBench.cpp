// What an operator runs when opening a big file: a validation file of
// 800,000 lines of 500 characters, CR LF (about 400 MB, so that each run
// lasts over a second), opened through the main window's `MuestraArchivo` on
// the offscreen platform until the viewer has painted its rows, next to
// `fold -w 102` (the same cut into rows) reading the same file from the page
// cache. Also the longest gap in the window's event processing meanwhile, the
// time per 50 MB and the peak memory the load adds. Each job runs five times,
// interleaved with its peer, each load in a fresh window; see
// common/Harness.h for the verdicts.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <QAbstractItemModel>
#include <QApplication>
#include <QListView>
#include <string>
#include <vector>

#include "common/Harness.h"
#include "common/Window.h"
#include "support/TempDir.h"
#include "ui/Form1.h"
#include "ui/FrmArchivos.h"

namespace {

using namespace torva;
using namespace torva::bench;

constexpr int kLines = 800000;
constexpr int kLineLength = 500;
constexpr int kRowsPerLine = 5;  // 502 bytes in rows of 102

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    test::TempDir folder;
    const std::string name = "m1234001.343";
    const std::string path = folder.file(name);
    {
        std::ofstream out(path, std::ios::binary);
        std::string line;
        for (int i = 0; i < kLines; ++i) {
            line.assign(kLineLength, static_cast<char>('A' + i % 26));
            std::snprintf(line.data(), 8, "%07d", i + 1);
            line[7] = '|';
            out << line << "\r\n";
        }
    }
    const double fileMb = static_cast<double>(kLines) * (kLineLength + 2) / 1e6;
    std::printf("File of %d lines of %d characters (%.0f MB), opened in the viewer\n", kLines,
                kLineLength, fileMb);
    // Both read the file from the page cache.
    if (std::system(("cat '" + path + "' > /dev/null").c_str()) != 0) {
        std::printf("INCOMPLETE the file cannot be read\n");
        return 1;
    }

    QuietDialogs dialogs;
    SettableClock clock{kMorning};
    std::unique_ptr<ui::Form1> form;
    GapProbe probe;
    std::vector<double> gaps;
    std::vector<double> growthMb;
    double rssBefore = 0;
    bool peakReset = true;
    int incomplete = 0;

    Job viewer;
    viewer.name = "MuestraArchivo until the rows are painted";
    viewer.prepare = [&] {
        form = std::make_unique<ui::Form1>(dialogs, clock, HostIdentity{"pc", "127.0.0.1"});
        form->resize(1000, 700);
        form->show();
        form->grab();
        QCoreApplication::processEvents();
        rssBefore = statusMb("VmRSS");
        peakReset = peakReset && resetPeakMemory();
    };
    viewer.settle = false;
    viewer.call = [&] {
        probe.start();
        form->MuestraArchivo(name, folder.path());
        auto* shown = form->findChild<ui::FrmArchivos*>(QStringLiteral("frmArchivos"));
        if (!shown || !shown->isVisible()) {
            probe.stopMs();
            return false;
        }
        shown->grab();  // the first rows painted
        gaps.push_back(probe.stopMs());
        return true;
    };
    viewer.after = [&] {
        growthMb.push_back(statusMb("VmHWM") - rssBefore);
        auto* list = form->findChild<QListView*>(QStringLiteral("LstArchivos"));
        incomplete += !list || list->model()->rowCount() != kLines * kRowsPerLine;
        form.reset();
    };

    Job fold;
    fold.name = "fold -w 102";
    fold.settle = false;
    fold.command = "fold -w 102 '" + path + "' > /dev/null";

    Samples loads;
    Samples folds;
    interleave(viewer, loads, fold, folds);
    printSamples(loads);
    printSamples(folds);
    const Summary g = summarize(growthMb);
    std::printf("  peak memory added by a load: median %.0f MB (%.0f to %.0f)%s\n", g.median, g.min,
                g.max, peakReset ? "" : " (the peak could not be reset: since start)");

    Verdicts verdicts;
    if (incomplete > 0) {
        verdicts.incomplete("the viewer did not show every row");
    }
    verdicts.ratio("time to show the rows / fold -w 102", loads, folds, 3.0);
    std::vector<double> per50Mb;
    for (const double s : loads.seconds) {
        per50Mb.push_back(s * 50 / fileMb);
    }
    verdicts.value("time to show the rows, per 50 MB (median of runs)", per50Mb, 1.5, " s");
    verdicts.value("longest gap in events (median of runs)", gaps, 100, " ms");
    std::vector<double> perFile;
    for (const double mb : growthMb) {
        perFile.push_back(mb * 1.048576 / fileMb);
    }
    verdicts.value("peak memory added, times the file's size (median)", perFile, 3.0, "x");
    return verdicts.exitStatus();
}
