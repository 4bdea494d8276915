#include "ui/WorkerThread.h"

#include <QEventLoop>

namespace torva::ui {
namespace {

// Set while this thread runs a job's work.
thread_local const WorkerThread* insideWorkOf = nullptr;

}  // namespace

void WorkerThread::execute(Job& job) {
    std::exception_ptr thrown;
    const WorkerThread* outer = insideWorkOf;
    insideWorkOf = this;
    try {
        job.work();
    } catch (...) {
        thrown = std::current_exception();  // handed to the caller, which throws it again
    }
    insideWorkOf = outer;
    const std::lock_guard lock(mutex_);
    job.thrown = thrown;
    job.done = true;
    if (job.waiting != nullptr) {
        QMetaObject::invokeMethod(job.waiting, &QEventLoop::quit, Qt::QueuedConnection);
    }
    finished_.notify_all();
}

void WorkerThread::run(const std::function<void()>& work) {
    if (onWorkerThread()) {
        work();
        return;
    }
    Job job(work);
    QEventLoop loop;
    std::unique_lock lock(mutex_);
    ++pending_;
    job.waiting = &loop;
    lock.unlock();
    queue_.post([this, &job] { execute(job); });
    // Always through the loop, however short the work: the quit it posts
    // comes after the events that were due, so the window paints and ticks
    // in a stream of short calls too.
    loop.exec();
    lock.lock();
    // The loop also ends when the application quits: the work still holds
    // references into the caller's frame, so wait for it.
    finished_.wait(lock, [&job] { return job.done; });
    --pending_;
    lock.unlock();
    if (job.thrown) {
        std::rethrow_exception(job.thrown);
    }
}

bool WorkerThread::onWorkerThread() const {
    return insideWorkOf == this;
}

int WorkerThread::pending() const {
    const std::lock_guard lock(mutex_);
    return pending_;
}

}  // namespace torva::ui
