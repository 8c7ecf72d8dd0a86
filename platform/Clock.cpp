/*
 * Hands out the program's clock through one global pointer: current() returns the installed clock
 * when one is set, otherwise a static clock reading local time and std::chrono::steady_clock.
 */
#include "platform/Clock.h"

#include <chrono>

namespace {

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 monotonicMs() const override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

const SystemClock kSystemClock;
const Clock *gInstalled = nullptr;

} // namespace

const Clock &Clock::current()
{
    return gInstalled ? *gInstalled : kSystemClock;
}

void Clock::install(const Clock *clock)
{
    // The pointer is kept as given, so the caller must keep the clock alive while it is installed.
    gInstalled = clock;
}
