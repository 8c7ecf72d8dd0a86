#pragma once

#include "platform/DateTimeText.h"
#include "settings/Settings.h"

#include <QList>
#include <QString>

#include <functional>

/// One formatted part of an inserted date or time.
struct InsertionPart
{
    QString text;
    bool included; // false when the settings leave this part out
};

namespace InsertionParts {

/// Year, month, day and weekday in the style of `settings`, each formatted with
/// a fresh reading of `today`.
QList<InsertionPart> DateParts(const Settings &settings, const std::function<TDateTime()> &today);

/// Hour, minutes and seconds in the style of `settings`, each formatted with a
/// fresh reading of `timeOfDay`.
QList<InsertionPart> TimeParts(const Settings &settings, const std::function<TDateTime()> &timeOfDay);

} // namespace InsertionParts
