#pragma once

#include "platform/Clock.h"

/// A clock that stands still until a test moves it. Installs itself for its lifetime.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(const QDateTime &start) : m_now(start) { Clock::install(this); }
    ~FakeClock() override { Clock::install(nullptr); }

    QDateTime now() const override { return m_now; }
    void set(const QDateTime &now) { m_now = now; }
    void advanceMs(qint64 ms) { m_now = m_now.addMSecs(ms); }

private:
    QDateTime m_now;
};
