#pragma once
// Parallel runner over an index range 0..n-1: the range is cut into contiguous chunks,
// one worker thread per chunk, with a cooperative stop and a record of jobs that threw.
// Filters and the path tracer make a temporary runner per call; modules keep one.

#include <QObject>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

class ParaResult : public QObject {
public:
    // Called once per index of a chunk; `running` is the runner's own flag so that long
    // work inside one index can notice a stop. Returning false stops the whole run.
    using Job = std::function<bool(int index, int chunk, const std::atomic<bool>* running)>;

    explicit ParaResult(int count);
    ~ParaResult() override;
    ParaResult(const ParaResult&) = delete;
    ParaResult& operator=(const ParaResult&) = delete;

    // Sets the chunks for 0..count-1 and returns their number; 0 (nothing changed) while busy.
    int splitRange(int count);
    int chunkCount() const { return int(chunkStart.size()); }

    // Starts a run over the current chunks.
    //  timeoutSeconds < 0: returns false at once, the run goes on in the background;
    //  == 0: waits for the end (processing Qt events when allowed) and returns false;
    //  > 0: waits at most that long; true when the run was still going at the time-out.
    // A run on a busy instance is refused with true. When a worker thread cannot be
    // started the run is abandoned, hasError() turns true and the result is false.
    bool run(int timeoutSeconds, const Job& job);

    // Asks the workers to end and waits until they have.
    void stop();
    bool isBusy() const { return !finished.load() || running.load(); }
    bool hasError() const { return error.load(); }

    // Chunking for a given thread count (0 counts as 1), as splitRange applies it.
    static int computeChunks(int count, int hardwareThreads, std::vector<int>& starts,
                             std::vector<int>& ends);
    static int hardwareThreads();

    // Whether waits on the application's thread process Qt events (set once the
    // application has finished starting up); otherwise they sleep between polls.
    static void setProcessEventsWhileWaiting(bool on);
    static bool processEventsWhileWaiting();

    static void lockAll();
    static void unlockAll();

    std::vector<int> chunkStart; // first index of each chunk
    std::vector<int> chunkEnd;   // last index of each chunk, inclusive

private:
    void worker(int chunk, Job job);
    void joinAll();
    void waitIdle(); // blocks until finished, pumping events where allowed
    void pollOnce();

    std::vector<std::thread> threads;
    std::thread joiner;
    std::atomic<bool> running{false};
    std::atomic<bool> error{false};
    std::atomic<bool> finished{true};
};
