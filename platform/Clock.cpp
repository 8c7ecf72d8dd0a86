#include "platform/Clock.h"

namespace {

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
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
    gInstalled = clock;
}
