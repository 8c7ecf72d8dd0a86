#pragma once

#include "platform/Clock.h"

/// A clock that stands still until a test moves it. Installs itself for its lifetime.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(const QDateTime &start)
        : m_now(start)
    {
        Clock::install(this);
    }
    ~FakeClock() override { Clock::install(nullptr); }

    QDateTime now() const override { return m_now; }
    qint64 monotonicMs() const override { return m_monotonicMs; }
    /// Time passes: the date and time of day and the monotonic clock move on together.
    void advanceMs(qint64 ms)
    {
        m_now = m_now.addMSecs(ms);
        m_monotonicMs += ms;
    }
    /// The date and time of day are set, as by hand or by NTP, backwards or
    /// forwards; no time passes, so the monotonic clock stays where it is.
    void set(const QDateTime &now) { m_now = now; }

private:
    QDateTime m_now;
    qint64 m_monotonicMs = 1'000'000;
};
