/*
 * Runs echo work on the worker or on four task queues; detached results and the repeat timer both
 * go through context_, a QObject on the GUI thread.
 */
#include "ui/QtEchoRunner.h"

#include <QTimer>

#include "ui/WorkerThread.h"

namespace torva::ui {

QtEchoRunner::QtEchoRunner(WorkerThread& worker)
    : worker_(worker), context_(std::make_unique<QObject>()) {
    timer_ = new QTimer(context_.get());
}

QtEchoRunner::~QtEchoRunner() {
    // The timer stops first, then each queue is drained so that no task touches outstanding_
    // afterwards; only then is context_ destroyed.
    timer_->stop();
    for (TaskQueue& queue : requests_) {
        queue.wait();
    }
    // Results posted meanwhile go with their receiver.
    context_.reset();
}

EchoOutcome QtEchoRunner::runWaiting(const Work& work) {
    // waiting_ also drops when work throws.
    ++waiting_;
    EchoOutcome outcome;
    try {
        worker_.run([&outcome, &work] { outcome = work(); });
    } catch (...) {
        --waiting_;
        throw;
    }
    --waiting_;
    return outcome;
}

void QtEchoRunner::runDetached(Work work, Done done) {
    // The queue with the fewest requests out.
    std::size_t least = 0;
    // Picks the least-loaded queue; ties go to the lowest index.
    for (std::size_t i = 1; i < kQueues; ++i) {
        if (outstanding_[i].load() < outstanding_[least].load()) {
            least = i;
        }
    }
    std::atomic<int>& outstanding = outstanding_[least];
    ++outstanding;
    QObject* context = context_.get();
    requests_[least].post([work = std::move(work), done = std::move(done), context, &outstanding] {
        const EchoOutcome outcome = work();
        --outstanding;
        QMetaObject::invokeMethod(
            context, [done, outcome] { done(outcome); }, Qt::QueuedConnection);
    });
}

void QtEchoRunner::startRepeat(int intervalMs, std::function<void()> tick) {
    timer_->stop();
    // Disconnecting first leaves only the new tick connected.
    timer_->disconnect();
    QObject::connect(timer_, &QTimer::timeout, context_.get(), std::move(tick));
    timer_->start(intervalMs);
}

void QtEchoRunner::stopRepeat() {
    timer_->stop();
    timer_->disconnect();
}

}  // namespace torva::ui
