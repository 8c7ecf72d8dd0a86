#include "board/CountdownText.h"

#include <cmath>

bool CountdownReached(TDateTime deadline, TDateTime now)
{
    // Whole milliseconds, so that a deadline equal to now is not missed by a
    // rounding error of the day fractions.
    return std::llround((deadline - now) * 86400000.0) <= 0;
}

QString CountdownCaption(TDateTime remaining)
{
    return QStringLiteral("自動終了まであと %1 秒。[停止するならここをクリック](&T)").arg(DateTimeToText(remaining));
}
