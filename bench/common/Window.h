#pragma once

// The real main window on the offscreen platform for the benchmarks, and the
// probe of its event processing.
#include <cstddef>
#include <memory>
#include <QTimer>

#include "common/Harness.h"
#include "platform/Clock.h"
#include "platform/OperatorDialogs.h"

namespace torva {
class CurlFtpClient;
namespace ui {
class Form1;
}
}  // namespace torva

namespace torva::bench {

struct Office;

inline constexpr LocalDateTime kMorning{2026, 12, 9, 9, 30, 0};

// Says the messages and answers No, as no operator is there.
struct QuietDialogs final : OperatorDialogs {
    DialogAnswer message(const std::string&, const std::string& text, DialogIcon,
                         DialogButtons) override;
    void beep() override {}
    void setBusy(bool) override {}
    void showComponentError(int code) override;
};

// The longest gap between the ticks of a 5 ms timer of the GUI thread while
// it runs: how long the window went without processing its events.
class GapProbe {
  public:
    GapProbe();
    void start();
    // The longest gap since start, in ms.
    double stopMs();

  private:
    QTimer timer_;
    Steady::time_point last_;
    double longest_ = 0;
};

// An office's main window: built, loaded, shown and painted by open (untimed),
// Iniciar pressed by start (the first pass, timed), taken down by close.
class WindowPass {
  public:
    WindowPass();
    ~WindowPass();
    void open(const Office& office);
    // Iniciar pressed; returns once the first pass has ended.
    bool start();
    void close();

    std::size_t sent() const;
    std::size_t received() const;
    double gapMs() const { return gapMs_; }

  private:
    QuietDialogs dialogs_;
    SettableClock clock_{kMorning};
    std::unique_ptr<CurlFtpClient> curl_;
    std::unique_ptr<ui::Form1> form_;
    double gapMs_ = 0;
};

}  // namespace torva::bench
