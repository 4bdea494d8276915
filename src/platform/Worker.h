#pragma once

#include <functional>

namespace torva {

// The one way blocking work (transfers, signing, copies and deletions of many
// files, listings of large folders) leaves the window's thread. run returns
// once work has returned; an exception it throws is thrown again to the
// caller. work must not touch the main window's state: it collects what it
// met in its own variables, and the caller applies them after.
class Worker {
  public:
    virtual ~Worker() = default;
    virtual void run(const std::function<void()>& work) = 0;
    // True on the thread that runs the work: a call made from inside work
    // runs at once instead of crossing again.
    virtual bool onWorkerThread() const = 0;
};

// Runs work where it is asked for: the core without a window, and its tests.
inline void runBlocking(Worker* worker, const std::function<void()>& work) {
    if (worker != nullptr && !worker->onWorkerThread()) {
        worker->run(work);
    } else {
        work();
    }
}

}  // namespace torva
