// The library's two threads: a std::thread with an interruption request and a bounded wait.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace vxlib {

class VXSDKHandler;

class WorkerThread {
public:
    WorkerThread() = default;
    virtual ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts run() on a new thread. A negative nice value raises the priority where the process is allowed
    // to; otherwise the thread keeps the normal priority. False when no thread could be created.
    bool start(int niceValue);
    void requestInterruption() { m_interrupt = true; }
    bool isInterruptionRequested() const { return m_interrupt; }
    bool isRunning() const { return m_running; }
    // Waits for the thread to end; false when it did not end within timeoutMs (negative: no limit).
    bool wait(int timeoutMs = -1);

protected:
    virtual void run() = 0;

private:
    std::thread m_thread;
    std::atomic<bool> m_interrupt{false};
    std::atomic<bool> m_running{false};
    std::mutex m_doneLock;
    std::condition_variable m_done;
};

// Receive thread: the capture loop of the open adapter.
class PcapRunThread : public WorkerThread {
public:
    ~PcapRunThread() override;
    VXSDKHandler* engine = nullptr;

protected:
    void run() override;
};

// Sender thread: heartbeats and list streaming.
class bufferMsgRunThread : public WorkerThread {
public:
    ~bufferMsgRunThread() override;
    VXSDKHandler* engine = nullptr;

protected:
    void run() override;
};

} // namespace vxlib
