#pragma once

#include "platform/DateTimeText.h"

#include <QtGlobal>

namespace CountdownText {

/// The milliseconds of a countdown of `minutes` and `seconds`; counts of 60
/// or more simply add up.
qint64 CountdownDurationMs(int minutes, int seconds);

/// A time left as a duration: hours (counted on past 23), minutes and seconds,
/// with the regional hour form and time separator and never an AM/PM marker.
/// Seconds are never rounded up.
QString DurationText(qint64 remainingMs, const RegionalSettings &settings);

/// The countdown item's caption for the time left.
QString CountdownCaption(qint64 remainingMs);

} // namespace CountdownText
