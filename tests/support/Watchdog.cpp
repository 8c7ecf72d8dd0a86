/*
 * A thread waits on a condition variable for the guarded scope to end. If the timeout passes
 * first, it prints a FAIL line and ends the process with _Exit, which skips all cleanup. The
 * destructor sets the flag under the mutex, wakes the thread and joins it.
 */
#include "support/Watchdog.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

Watchdog::Watchdog(const QString &what, int timeoutMs)
{
    const QByteArray message = what.toUtf8();
    m_thread = std::thread([this, message, timeoutMs] {
        std::unique_lock lock(m_mutex);
        if (!m_done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_finished; })) {
            std::fprintf(stderr, "FAIL!  : hung for %d ms: %s\n", timeoutMs, message.constData());
            std::fflush(stderr);
            std::_Exit(1);
        }
    });
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard lock(m_mutex);
        m_finished = true;
    }
    m_done.notify_one();
    m_thread.join();
}
