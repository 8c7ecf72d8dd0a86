#pragma once

#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

/// Ends the whole test process with a message when the scope it guards takes
/// longer than allowed: a hang (a FIFO opened for reading) fails the test at
/// once instead of holding up the run until CTest's timeout.
class Watchdog
{
public:
    Watchdog(const QString &what, int timeoutMs);
    ~Watchdog();
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};
