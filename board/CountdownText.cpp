/*
 * Converts a countdown's minutes and seconds into milliseconds, and a time left into the
 * hours-minutes-seconds text of the countdown caption, using the current regional hour form and
 * separator.
 */
#include "board/CountdownText.h"

#include <algorithm>

qint64 CountdownText::CountdownDurationMs(int minutes, int seconds)
{
    return (qint64(minutes) * 60 + seconds) * 1000;
}

QString CountdownText::DurationText(qint64 remainingMs, const RegionalSettings &settings)
{
    // A negative time left reads as zero, and integer division drops part seconds: 59999 ms shows
    // 59 seconds, for example "0:00:59" with a colon separator and no hour leading zero.
    const qint64 totalSeconds = std::max<qint64>(remainingMs, 0) / 1000;
    const qint64 hours = totalSeconds / 3600;
    const auto twoDigits = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return (settings.HourLeadingZero ? twoDigits(hours) : QString::number(hours)) + settings.TimeSeparator
        + twoDigits(totalSeconds / 60 % 60) + settings.TimeSeparator + twoDigits(totalSeconds % 60);
}

QString CountdownText::CountdownCaption(qint64 remainingMs)
{
    return QStringLiteral("自動終了まであと %1 秒。[停止するならここをクリック](&T)")
        .arg(CountdownText::DurationText(remainingMs, DateTimeText::CurrentRegionalSettings()));
}
