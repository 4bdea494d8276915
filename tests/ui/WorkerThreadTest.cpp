#include <gtest/gtest.h>
#include <chrono>
#include <QTimer>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "EventProbe.h"
#include "ui/WorkerThread.h"

namespace torva::ui {
namespace {

// However short a call, the caller waits in the event loop: what was posted
// before it is delivered before it returns, and a 1 ms timer beside a stream
// of such calls keeps ticking. (The longest gap is measured by the benches.)
TEST(WorkerThread, EveryCallLetsTheEventsDueThrough) {
    WorkerThread worker;
    test::EventProbe probe(1);
    int delivered = 0;
    int missed = 0;
    for (int i = 0; i < 2000; ++i) {
        const int before = delivered;
        QTimer::singleShot(0, [&delivered] { ++delivered; });
        worker.run([] {});
        missed += delivered == before ? 1 : 0;
    }
    for (int i = 0; i < 200 && probe.ticks() == 0; ++i) {
        worker.run([] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); });
    }
    probe.stop();
    EXPECT_EQ(missed, 0);
    EXPECT_EQ(delivered, 2000);
    EXPECT_GT(probe.ticks(), 0);
}

// A call handed over from an event while another is in flight runs after
// it, each caller gets its own call's outcome, and a throw reaches its caller.
TEST(WorkerThread, NestedCallsRunInTurnAndThrowsReachTheirCaller) {
    WorkerThread worker;
    std::vector<std::string> order;
    QTimer::singleShot(20, [&] {
        worker.run([&order] { order.push_back("inner"); });
        order.push_back("inner returned");
    });
    worker.run([&order] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        order.push_back("outer");
    });
    order.push_back("outer returned");
    EXPECT_EQ(order,
              (std::vector<std::string>{"outer", "inner", "inner returned", "outer returned"}));
    EXPECT_THROW(worker.run([] { throw std::runtime_error("falla"); }), std::runtime_error);
    int after = 0;
    worker.run([&after] { after = 1; });
    EXPECT_EQ(after, 1);
}

}  // namespace
}  // namespace torva::ui
