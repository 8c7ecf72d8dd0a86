#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTime>

/// A date and time as one number: days since 30 December 1899 (a Saturday),
/// the time of day as the fraction. A difference of two is a duration in days.
using TDateTime = double;

/// The regional settings that date and time texts are formatted with.
struct RegionalSettings
{
    QStringList LongDayNames; // Sunday first, seven entries; an empty one falls back to English
    QStringList ShortDayNames;
    bool HourLeadingZero = false;
    bool TwelveHourClock = false;
    QString TimeAMString;
    QString TimePMString;
    bool DesignatorBeforeTime = false; // 12-hour clock only
    QString TimeSeparator = QStringLiteral(":");
    QString DateSeparator = QStringLiteral("/");
    QString ShortDateFormat = QStringLiteral("yyyy/mm/dd"); // in the program's own pattern language

    /// The reference values of a Japanese system: 土曜日 / 土, "h:mm:ss", 24-hour.
    static RegionalSettings japanese();
    /// Read from a locale (the user's at start-up).
    static RegionalSettings fromLocale(const QLocale &locale);

    /// "h:mm:ss", "hh:mm:ss", with "AMPM " or " AMPM" on a 12-hour clock.
    QString longTimeFormat() const;
};

namespace DateTimeText {

TDateTime DateToDateTime(const QDate &date);
TDateTime TimeToDateTime(const QTime &time); // integral part 0
TDateTime QDateTimeToDateTime(const QDateTime &dateTime);
/// A duration of hours, minutes and seconds; any counts, 60 minutes simply make an hour.
TDateTime DurationToDateTime(int hours, int minutes, int seconds);

/// The settings the formatting uses; read from the system locale on first use.
const RegionalSettings &CurrentRegionalSettings();
/// Replace them (tests, and a change of the system's regional settings).
void SetCurrentRegionalSettings(const RegionalSettings &settings);

/// Formats `value` by `pattern`: quoted text copied, the elements yyyy m mm d dd
/// aaaa aaa dddd ddd h hh n nn s ss AMPM, ":" and "/" as the regional separators.
QString FormatDateTimeText(const QString &pattern, TDateTime value, const RegionalSettings &settings);
QString FormatDateTimeText(const QString &pattern, TDateTime value);

/// The default text of a value: the long time format below one day, the short
/// date format for a whole day, otherwise both with one blank between.
QString DateTimeToText(TDateTime value, const RegionalSettings &settings);
QString DateTimeToText(TDateTime value);

} // namespace DateTimeText
