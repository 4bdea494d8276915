#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>

#include "platform/TaskQueue.h"
#include "platform/Worker.h"

class QEventLoop;

namespace torva::ui {

// The one thread beside the GUI thread. `run` hands it blocking work and
// keeps the GUI thread in its event loop until the work returns, so the
// window paints and ticks while the caller's code stays sequential. The
// window's commands meanwhile go through its CommandGate.
class WorkerThread final : public Worker {
  public:
    WorkerThread() = default;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Returns once work has returned; an exception it throws is thrown again
    // here. Work handed over while other work waits runs after it.
    void run(const std::function<void()>& work) override;
    bool onWorkerThread() const override;
    // Work handed over and not returned yet.
    int pending() const;

  private:
    struct Job {
        explicit Job(const std::function<void()>& w) : work(w) {}
        const std::function<void()>& work;
        bool done = false;
        std::exception_ptr thrown;
        QEventLoop* waiting = nullptr;  // the GUI thread's loop while it waits
    };

    void execute(Job& job);

    mutable std::mutex mutex_;
    std::condition_variable finished_;
    int pending_ = 0;
    TaskQueue queue_;  // last: its tasks use the rest
};

}  // namespace torva::ui
