// A thread the library runs while it is open: body(thread) again and again until stop() is called, which
// joins it.
#pragma once

#include "ax_core.h"

#include <atomic>
#include <thread>

namespace axnet {

class LoopThread {
public:
    template <class Body> void start(Body body) {
        if (m_thread.joinable())
            return;
        m_stop = false;
        m_thread = std::thread([this, body] {
            while (!m_stop)
                body(*this);
        });
    }
    void stop() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    bool stopping() const { return m_stop; }
    // Sleeps up to ms, waking early when the thread is asked to end.
    void nap(int ms) {
        for (int k = 0; k < ms && !m_stop; ++k)
            sleepMs(1);
    }
    ~LoopThread() { stop(); }

private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};

} // namespace axnet
