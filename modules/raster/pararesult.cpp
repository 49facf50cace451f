/*
 * Runs a job over an index range split into chunks, one worker thread per chunk, while a separate
 * joiner thread waits for the workers and marks the run finished. The running, finished and error
 * flags are written under one process-wide mutex, and one shared condition variable wakes waiters
 * whenever any run ends. A job returning false or throwing clears running, which stops every chunk
 * of that run; the flag is also passed to the job. run() waits for the end up to a timeout,
 * without limit, or not at all; stop() and the destructor clear running and wait for finished.
 */
#include "modules/raster/pararesult.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <system_error>

namespace {

// One lock for the state flags of every runner; never held while a job runs.
std::mutex& globalMutex() {
    static std::mutex m;
    return m;
}

// Woken whenever a run ends, so waiters need not spin.
std::condition_variable& runEnded() {
    static std::condition_variable cv;
    return cv;
}

std::atomic<bool> g_processEvents{false};

bool onApplicationThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}

} // namespace

ParaResult::ParaResult(int count) { splitRange(count); }

ParaResult::~ParaResult() {
    {
        std::lock_guard<std::mutex> lock(globalMutex());
        running = false;
    }
    waitIdle();
    if (joiner.joinable())
        joiner.join();
}

int ParaResult::hardwareThreads() {
    const unsigned h = std::thread::hardware_concurrency();
    return h == 0 ? 1 : int(h);
}

// With more items than threads each chunk gets count/h items and the last also takes the
// remainder; e.g. count 11, h 4: size 2, five chunks, the last 8..10. Otherwise one chunk covers
// everything: 0 gives the empty range 0..-1, and a negative count runs |count| items.
int ParaResult::computeChunks(int count, int hardwareThreads, std::vector<int>& starts,
                              std::vector<int>& ends) {
    const int h = hardwareThreads <= 0 ? 1 : hardwareThreads;
    const int magnitude = count < 0 ? -count : count;
    int size = magnitude;
    int chunks = 1;
    if (count > h) {
        size = count / h;
        chunks = count / size;
    }
    starts.assign(std::size_t(chunks), 0);
    ends.assign(std::size_t(chunks), 0);
    for (int i = 0; i < chunks; ++i) {
        starts[std::size_t(i)] = i * size;
        ends[std::size_t(i)] = (i + 1) * size - 1;
    }
    // The last chunk takes the remainder.
    ends.back() = magnitude - 1;
    return chunks;
}

// During a run the old chunks are kept and 0 is returned.
int ParaResult::splitRange(int count) {
    if (isBusy())
        return 0;
    return computeChunks(count, hardwareThreads(), chunkStart, chunkEnd);
}

void ParaResult::setProcessEventsWhileWaiting(bool on) { g_processEvents = on; }
bool ParaResult::processEventsWhileWaiting() { return g_processEvents.load(); }

void ParaResult::lockAll() { globalMutex().lock(); }
void ParaResult::unlockAll() { globalMutex().unlock(); }

// Runs the chunk in order until its end, a false return, an exception (which also sets error) or
// `running` cleared by any chunk.
void ParaResult::worker(int chunk, Job job) {
    const int last = chunkEnd[std::size_t(chunk)];
    for (int i = chunkStart[std::size_t(chunk)]; i <= last && running.load(); ++i) {
        bool goOn = false;
        try {
            goOn = job(i, chunk, &running);
        } catch (...) {
            error = true;
        }
        if (!goOn) {
            std::lock_guard<std::mutex> lock(globalMutex());
            running = false;
            return;
        }
    }
}

// Runs on the joiner thread, or on the caller when no joiner could start; finished is set only
// after every worker has been joined.
void ParaResult::joinAll() {
    for (std::thread& t : threads)
        if (t.joinable())
            t.join();
    {
        std::lock_guard<std::mutex> lock(globalMutex());
        threads.clear();
        running = false;
        finished = true;
    }
    runEnded().notify_all();
}

// Pumps Qt events only when enabled and on the application thread, then waits at most 1 ms, so a
// waiting GUI thread stays responsive.
void ParaResult::pollOnce() {
    if (g_processEvents.load() && onApplicationThread())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    std::unique_lock<std::mutex> lock(globalMutex());
    runEnded().wait_for(lock, std::chrono::milliseconds(1), [this] { return finished.load(); });
}

void ParaResult::waitIdle() {
    while (!finished.load())
        pollOnce();
}

void ParaResult::stop() {
    {
        std::lock_guard<std::mutex> lock(globalMutex());
        running = false;
    }
    waitIdle();
}

// Returns true when a run is already active (nothing started) or the timeout expires first;
// otherwise false, including a failed start or a negative timeout that returns at once.
bool ParaResult::run(int timeoutSeconds, const Job& job) {
    if (isBusy())
        return true;
    // The joiner of the previous run has set `finished`; let it return.
    if (joiner.joinable())
        joiner.join();
    {
        std::lock_guard<std::mutex> lock(globalMutex());
        running = true;
        error = false;
        finished = false;
    }
    try {
        // If thread creation fails, clearing running stops the workers already started and joinAll
        // collects them on this thread.
        for (int c = 0; c < chunkCount(); ++c)
            threads.emplace_back(&ParaResult::worker, this, c, job);
    } catch (const std::system_error&) {
        {
            std::lock_guard<std::mutex> lock(globalMutex());
            running = false;
            error = true;
        }
        joinAll();
        return false;
    }
    try {
        joiner = std::thread(&ParaResult::joinAll, this);
    } catch (const std::system_error&) {
        joinAll(); // no joiner: wait here instead
        return false;
    }

    if (timeoutSeconds < 0)
        return false;
    if (timeoutSeconds == 0) {
        waitIdle();
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    const qint64 limit = qint64(timeoutSeconds) * 1000;
    while (isBusy()) {
        const qint64 left = limit - timer.elapsed();
        if (left <= 0)
            return true;
        // The lock is released while waiting, so the joiner can set finished and notify.
        std::unique_lock<std::mutex> lock(globalMutex());
        runEnded().wait_for(lock, std::chrono::milliseconds(left),
                            [this] { return finished.load(); });
    }
    return false;
}
