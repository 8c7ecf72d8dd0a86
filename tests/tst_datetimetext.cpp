/*
 * Tests how dates, times and durations become a day-count value, and how such values are formatted
 * as text under regional settings. Each test slot either checks values directly or pairs with a
 * _data slot whose rows QTest feeds to it one at a time through QFETCH. Most checks pass a
 * RegionalSettings explicitly. It is built from the fixed japanese() reference or from a QLocale,
 * or changed from either. Only currentSettingsAreUsed goes through the shared settings set by
 * SetCurrentRegionalSettings. The helpers at the top build values whose day and time parts are
 * known exactly, so the expected strings do not depend on the local time zone.
 */
#include "platform/DateTimeText.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {

// Builds a value for a calendar date and wall-clock time by adding the whole-day number of the
// date to the day fraction of the time. For example, at(1999, 6, 12, 6) is 36323 + 0.25 =
// 36323.25, the same value the values test expects from a QDateTime.
TDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0)
{
    // Date and time added directly: a local-time QDateTime could fall into a daylight-saving gap.
    return DateTimeText::DateToDateTime(QDate(year, month, day))
        + DateTimeText::TimeToDateTime(QTime(hour, minute, second, msec));
}

// Turns a count of seconds into a fraction of a day, because values count days; 89 seconds becomes
// 89 / 86400, about 0.00103.
TDateTime seconds(double count)
{
    return count / 86400.0;
}

/// Japanese settings whose separators differ from the characters ":" and "/",
/// so a test can tell a regional separator from a fixed one.
RegionalSettings withOtherSeparators()
{
    // Starts from the reference so that only the two separators differ from what the other tests
    // expect.
    RegionalSettings settings = RegionalSettings::japanese();
    settings.TimeSeparator = QStringLiteral(".");
    settings.DateSeparator = QStringLiteral("-");
    return settings;
}

} // namespace

// QTest runs each private slot as one test; a slot named X_data supplies the table of rows for
// slot X, which then runs once per row.
class TestDateTimeText : public QObject
{
    Q_OBJECT

private slots:
    void values();
    void japaneseReference();
    void caption_data();
    void caption();
    void insertionParts_data();
    void insertionParts();
    void weekdays_data();
    void weekdays();
    void patternElements_data();
    void patternElements();
    void separators_data();
    void separators();
    void twelveHourPatterns_data();
    void twelveHourPatterns();
    void englishWeekdayFallback();
    void remainingTime_data();
    void remainingTime();
    void dateValues_data();
    void dateValues();
    void longTimeFormat_data();
    void longTimeFormat();
    void twelveHourLocale_data();
    void twelveHourLocale();
    void settingsFromLocales();
    void nestedFormatsEnd();
    void oddValuesDoNotBreak();
    void longPatternIsFormattedInOnePass();
    void currentSettingsAreUsed();
};

// Checks the day-count scale: day 0 is 30 December 1899, earlier days are negative, and the time
// of day is the fraction after the whole day, so 18:00 is 18 / 24 = 0.75. DurationToDateTime
// accepts hours, minutes and seconds beyond their usual ranges: 90 minutes equals 1.5 hours, 90
// seconds equals 1 minute 30 seconds, and 48 hours equals two whole days.
void TestDateTimeText::values()
{
    QCOMPARE(DateTimeText::DateToDateTime(QDate(1899, 12, 30)), 0.0);
    // 12 June 1999, a Saturday, lies 36323 days after day 0; most later tests format this date.
    QCOMPARE(DateTimeText::DateToDateTime(QDate(1999, 6, 12)), 36323.0);
    QCOMPARE(DateTimeText::DateToDateTime(QDate(1899, 12, 29)), -1.0);
    QCOMPARE(DateTimeText::TimeToDateTime(QTime(18, 0)), 0.75);
    QCOMPARE(DateTimeText::QDateTimeToDateTime(QDateTime(QDate(1999, 6, 12), QTime(6, 0))), 36323.25);
    QCOMPARE(DateTimeText::DurationToDateTime(0, 90, 0), 1.5 / 24);
    QCOMPARE(DateTimeText::DurationToDateTime(0, 1, 30), DateTimeText::DurationToDateTime(0, 0, 90));
    QCOMPARE(DateTimeText::DurationToDateTime(48, 0, 0), 2.0);
}

// Pins the fixed reference settings that most other tests format with: seven day names starting on
// Sunday, and a 24-hour clock without a leading hour zero, which gives a long time format of
// h:mm:ss.
void TestDateTimeText::japaneseReference()
{
    const RegionalSettings japanese = RegionalSettings::japanese();
    QCOMPARE(japanese.LongDayNames.size(), 7);
    QCOMPARE(japanese.LongDayNames.first(), QStringLiteral("日曜日"));
    QCOMPARE(japanese.LongDayNames.last(), QStringLiteral("土曜日"));
    QCOMPARE(japanese.ShortDayNames.size(), 7);
    QCOMPARE(japanese.ShortDayNames.last(), QStringLiteral("土"));
    QVERIFY(!japanese.HourLeadingZero);
    QVERIFY(!japanese.TwelveHourClock);
    QCOMPARE(japanese.longTimeFormat(), QStringLiteral("h:mm:ss"));
}

// Rows for a date caption. Quoted text is copied as written, a single m with no hour before it is
// the unpadded month, and aaaa is the full weekday name.
void TestDateTimeText::caption_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");

    const QString caption = QStringLiteral("yyyy'年'm'月'd'日'aaaa");
    QTest::newRow("12 June 1999") << caption << QDate(1999, 6, 12) << QStringLiteral("1999年6月12日土曜日");
    QTest::newRow("1 January 2000") << caption << QDate(2000, 1, 1) << QStringLiteral("2000年1月1日土曜日");
    QTest::newRow("31 December 2024") << caption << QDate(2024, 12, 31) << QStringLiteral("2024年12月31日火曜日");
    // Element letters match regardless of case, so the upper-case pattern gives the same text.
    QTest::newRow("upper case elements") << QStringLiteral("YYYY'年'M'月'D'日'AAAA") << QDate(1999, 6, 12)
                                         << QStringLiteral("1999年6月12日土曜日");
}

void TestDateTimeText::caption()
{
    QFETCH(QString, pattern);
    QFETCH(QDate, date);
    QFETCH(QString, expected);

    // Only the date is converted, so the time part is zero and only the date elements matter.
    QCOMPARE(
        DateTimeText::FormatDateTimeText(pattern, DateTimeText::DateToDateTime(date), RegionalSettings::japanese()),
        expected);
}

// Each row gives one pattern fragment and its text at three times of the same day. A row therefore
// checks zero padding, and also checks that date parts do not change with the time of day.
void TestDateTimeText::insertionParts_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("evening");  // Saturday 12 June 1999, 18:27:54
    QTest::addColumn<QString>("midnight"); // the same day, 0:00:00
    QTest::addColumn<QString>("morning");  // the same day, 9:05:03

    QTest::newRow("year") << QStringLiteral("yyyy'年'") << QStringLiteral("1999年") << QStringLiteral("1999年")
                          << QStringLiteral("1999年");
    QTest::newRow("month") << QStringLiteral("mm'月'") << QStringLiteral("06月") << QStringLiteral("06月")
                           << QStringLiteral("06月");
    QTest::newRow("day") << QStringLiteral("dd'日'") << QStringLiteral("12日") << QStringLiteral("12日")
                         << QStringLiteral("12日");
    QTest::newRow("weekday") << QStringLiteral("aaaa") << QStringLiteral("土曜日") << QStringLiteral("土曜日")
                             << QStringLiteral("土曜日");
    QTest::newRow("short weekday") << QStringLiteral("'（'aaa'）'") << QStringLiteral("（土）")
                                   << QStringLiteral("（土）") << QStringLiteral("（土）");
    QTest::newRow("year slash") << QStringLiteral("yyyy'/'") << QStringLiteral("1999/") << QStringLiteral("1999/")
                                << QStringLiteral("1999/");
    // A quoted period after a day or weekday stays as written, even though withOtherSeparators
    // uses a period as its time separator.
    QTest::newRow("day period") << QStringLiteral("dd'.'") << QStringLiteral("12.") << QStringLiteral("12.")
                                << QStringLiteral("12.");
    QTest::newRow("weekday period") << QStringLiteral("dddd'.'") << QStringLiteral("土曜日.")
                                    << QStringLiteral("土曜日.") << QStringLiteral("土曜日.");
    QTest::newRow("short weekday parentheses")
        << QStringLiteral("'('ddd')'") << QStringLiteral("(土)") << QStringLiteral("(土)") << QStringLiteral("(土)");
    // Two-letter hour, minute and second elements pad to two digits: 9:05:03 gives 09, 05 and 03,
    // and midnight gives 00.
    QTest::newRow("hour") << QStringLiteral("hh'時'") << QStringLiteral("18時") << QStringLiteral("00時")
                          << QStringLiteral("09時");
    QTest::newRow("minutes") << QStringLiteral("nn'分'") << QStringLiteral("27分") << QStringLiteral("00分")
                             << QStringLiteral("05分");
    QTest::newRow("seconds") << QStringLiteral("ss'秒'") << QStringLiteral("54秒") << QStringLiteral("00秒")
                             << QStringLiteral("03秒");
    QTest::newRow("bare hour") << QStringLiteral("hh") << QStringLiteral("18") << QStringLiteral("00")
                               << QStringLiteral("09");
    QTest::newRow("colon minutes") << QStringLiteral("':'nn") << QStringLiteral(":27") << QStringLiteral(":00")
                                   << QStringLiteral(":05");
    QTest::newRow("colon seconds") << QStringLiteral("':'ss") << QStringLiteral(":54") << QStringLiteral(":00")
                                   << QStringLiteral(":03");
}

void TestDateTimeText::insertionParts()
{
    QFETCH(QString, pattern);
    QFETCH(QString, evening);
    QFETCH(QString, midnight);
    QFETCH(QString, morning);

    // Quoted "/", ":" and "." stay as written whatever the regional separators are.
    for (const RegionalSettings &settings : {RegionalSettings::japanese(), withOtherSeparators()}) {
        QCOMPARE(DateTimeText::FormatDateTimeText(pattern, at(1999, 6, 12, 18, 27, 54), settings), evening);
        QCOMPARE(DateTimeText::FormatDateTimeText(pattern, at(1999, 6, 12), settings), midnight);
        QCOMPARE(DateTimeText::FormatDateTimeText(pattern, at(1999, 6, 12, 9, 5, 3), settings), morning);
    }
}

// One row for each weekday of a week in March 2024 that starts on Sunday, plus day 0, the origin
// of the scale, which the expected names make a Saturday.
void TestDateTimeText::weekdays_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("abbreviated");

    QTest::newRow("Sunday") << QDate(2024, 3, 3) << QStringLiteral("日曜日") << QStringLiteral("日");
    QTest::newRow("Monday") << QDate(2024, 3, 4) << QStringLiteral("月曜日") << QStringLiteral("月");
    QTest::newRow("Tuesday") << QDate(2024, 3, 5) << QStringLiteral("火曜日") << QStringLiteral("火");
    QTest::newRow("Wednesday") << QDate(2024, 3, 6) << QStringLiteral("水曜日") << QStringLiteral("水");
    QTest::newRow("Thursday") << QDate(2024, 3, 7) << QStringLiteral("木曜日") << QStringLiteral("木");
    QTest::newRow("Friday") << QDate(2024, 3, 8) << QStringLiteral("金曜日") << QStringLiteral("金");
    QTest::newRow("Saturday") << QDate(2024, 3, 9) << QStringLiteral("土曜日") << QStringLiteral("土");
    QTest::newRow("day 0") << QDate(1899, 12, 30) << QStringLiteral("土曜日") << QStringLiteral("土");
}

void TestDateTimeText::weekdays()
{
    QFETCH(QDate, date);
    QFETCH(QString, full);
    QFETCH(QString, abbreviated);

    const RegionalSettings japanese = RegionalSettings::japanese();
    const RegionalSettings fromLocale = RegionalSettings::fromLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    // The same names must come from the fixed reference and from the Japanese QLocale; aaaa and
    // dddd both give the full name, and aaa and ddd the abbreviated one.
    for (const RegionalSettings &settings : {japanese, fromLocale}) {
        const TDateTime value = DateTimeText::DateToDateTime(date);
        QCOMPARE(DateTimeText::FormatDateTimeText(QStringLiteral("aaaa"), value, settings), full);
        QCOMPARE(DateTimeText::FormatDateTimeText(QStringLiteral("dddd"), value, settings), full);
        QCOMPARE(DateTimeText::FormatDateTimeText(QStringLiteral("aaa"), value, settings), abbreviated);
        QCOMPARE(DateTimeText::FormatDateTimeText(QStringLiteral("ddd"), value, settings), abbreviated);
    }
}

// Rows that check how a pattern is split into elements, all formatted at Saturday 12 June 1999,
// 18:07:04.009 with the Japanese settings. An m run reads as minutes only directly after an hour
// element, with quoted text or blanks allowed between them; anywhere else it is the month.
void TestDateTimeText::patternElements_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected"); // on Saturday 12 June 1999, 18:07:04.009

    QTest::newRow("day 0 pattern") << QStringLiteral("yyyy'/'mm'/'dd") << QStringLiteral("1999/06/12");
    QTest::newRow("m after h is minutes") << QStringLiteral("h:m") << QStringLiteral("18:7");
    QTest::newRow("mm after hh is minutes") << QStringLiteral("hh:mm") << QStringLiteral("18:07");
    QTest::newRow("quoted text between h and m") << QStringLiteral("h'時'mm'分'") << QStringLiteral("18時07分");
    QTest::newRow("blank between h and m") << QStringLiteral("h mm") << QStringLiteral("18 07");
    QTest::newRow("m without h is the month") << QStringLiteral("m") << QStringLiteral("6");
    // The seconds element sits between h and m, so m falls back to the month, 6.
    QTest::newRow("m after another element is the month") << QStringLiteral("h:ss m") << QStringLiteral("18:04 6");
    // Only the first mm after h is taken as minutes; the second gives the month, 06.
    QTest::newRow("only the first m after h") << QStringLiteral("h:mm:mm") << QStringLiteral("18:07:06");
    QTest::newRow("m before h is the month") << QStringLiteral("m h") << QStringLiteral("6 18");
    // n gives minutes with no hour before it; single letters give the unpadded 18, 7 and 4.
    QTest::newRow("one-letter hour, minutes, seconds") << QStringLiteral("h n s") << QStringLiteral("18 7 4");
    QTest::newRow("two-digit year") << QStringLiteral("yy") << QStringLiteral("99");
    // z gives milliseconds without padding and zzz pads them to three digits: 9 and 009.
    QTest::newRow("milliseconds") << QStringLiteral("z zzz") << QStringLiteral("9 009");
    // A run of one letter in mixed case counts as a single element of that length, so Yyyy is the
    // four-digit year and mM, with no hour before it, the two-digit month.
    QTest::newRow("mixed case run is one element") << QStringLiteral("Yyyy mM Dd") << QStringLiteral("1999 06 12");
    // Text between single quotes is copied without the quotes, including letters that would
    // otherwise be elements.
    QTest::newRow("single quotes") << QStringLiteral("'yyyy h'yyyy") << QStringLiteral("yyyy h1999");
    QTest::newRow("double quotes") << QStringLiteral("\"dd\"dd") << QStringLiteral("dd12");
    // A quote of the other kind inside quotes is plain text.
    QTest::newRow("single quote in double quotes") << QStringLiteral("\"'\"yyyy") << QStringLiteral("'1999");
    // An unclosed quote copies everything after it, to the end of the pattern, as text.
    QTest::newRow("unclosed quote copies the rest")
        << QStringLiteral("yyyy'年 mm dd") << QStringLiteral("1999年 mm dd");
    QTest::newRow("unclosed double quote") << QStringLiteral("dd\"h:nn") << QStringLiteral("12h:nn");
    // Empty quotes add nothing, but they still split the run into two dd elements, giving 1212
    // rather than the weekday that dddd would give.
    QTest::newRow("empty quotes") << QStringLiteral("dd''dd") << QStringLiteral("1212");
    QTest::newRow("digits and punctuation copied") << QStringLiteral("[dd] 2-x") << QStringLiteral("[12] 2-x");
    QTest::newRow("unquoted non-ASCII copied") << QStringLiteral("d日") << QStringLiteral("12日");
    // Letters that name no element are copied as they stand.
    QTest::newRow("unknown letters copied") << QStringLiteral("q QQ e g w") << QStringLiteral("q QQ e g w");
    // Only runs of three or four a are weekday elements: one or two a are copied as text, and five
    // a read as aaaa followed by a literal a.
    QTest::newRow("lone a copied") << QStringLiteral("a") << QStringLiteral("a");
    QTest::newRow("aa copied") << QStringLiteral("aa") << QStringLiteral("aa");
    QTest::newRow("five a") << QStringLiteral("aaaaa") << QStringLiteral("土曜日a");
    // mmm and mmmm are month names, which the expected text gives in English even with the
    // Japanese settings.
    QTest::newRow("month names") << QStringLiteral("mmm mmmm") << QStringLiteral("Jun June");
    // ddddd gives the short date, c the short date followed by the time with seconds, and t and tt
    // the time without and with seconds.
    QTest::newRow("short date element") << QStringLiteral("ddddd") << QStringLiteral("1999/06/12");
    QTest::newRow("date and time element") << QStringLiteral("c") << QStringLiteral("1999/06/12 18:07:04");
    QTest::newRow("time elements") << QStringLiteral("t|tt") << QStringLiteral("18:07|18:07:04");
    // An empty pattern gives empty text.
    QTest::newRow("empty pattern") << QString() << QString();
}

void TestDateTimeText::patternElements()
{
    QFETCH(QString, pattern);
    QFETCH(QString, expected);

    QCOMPARE(DateTimeText::FormatDateTimeText(pattern, at(1999, 6, 12, 18, 7, 4, 9), RegionalSettings::japanese()),
             expected);
}

// Unquoted / and : in a pattern become the date and time separators of the settings, here - and .,
// while quoted ones stay as written. The long time format h:mm:ss picks up the period too, since
// its colons are unquoted.
void TestDateTimeText::separators_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected"); // on 12 June 1999, 18:07:04

    QTest::newRow("unquoted are regional")
        << QStringLiteral("yyyy/mm/dd h:nn:ss") << QStringLiteral("1999-06-12 18.07.04");
    QTest::newRow("quoted are fixed") << QStringLiteral("yyyy'/'mm'/'dd h':'nn") << QStringLiteral("1999/06/12 18:07");
    QTest::newRow("long time format") << RegionalSettings::japanese().longTimeFormat() << QStringLiteral("18.07.04");
}

void TestDateTimeText::separators()
{
    QFETCH(QString, pattern);
    QFETCH(QString, expected);

    QCOMPARE(DateTimeText::FormatDateTimeText(pattern, at(1999, 6, 12, 18, 7, 4), withOtherSeparators()), expected);
}

// Rows for hour elements and designators with the Japanese settings, whose clock is 24-hour. A
// designator element anywhere in the pattern switches the hour to 12-hour form: 13:05 gives 1.
// AMPM and ampm take the designator strings of the settings, while am/pm, AM/PM and a/p write the
// pattern's own letters in their own case.
void TestDateTimeText::twelveHourPatterns_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");

    QTest::newRow("24-hour without designator") << QStringLiteral("h hh") << QTime(13, 5) << QStringLiteral("13 13");
    QTest::newRow("midnight without designator") << QStringLiteral("hh") << QTime(0, 5) << QStringLiteral("00");
    QTest::newRow("designator after") << QStringLiteral("h:mm AMPM") << QTime(13, 5) << QStringLiteral("1:05 午後");
    QTest::newRow("designator before") << QStringLiteral("AMPM h:mm") << QTime(13, 5) << QStringLiteral("午後 1:05");
    // Hour 0 is written as 12 with the morning designator, and hour 12 as 12 with the afternoon
    // one; 23:59 gives 11.
    QTest::newRow("midnight is 12") << QStringLiteral("hh AMPM") << QTime(0, 30) << QStringLiteral("12 午前");
    QTest::newRow("noon is 12 PM") << QStringLiteral("h AMPM") << QTime(12, 0) << QStringLiteral("12 午後");
    QTest::newRow("morning") << QStringLiteral("hh ampm") << QTime(9, 0) << QStringLiteral("09 午前");
    QTest::newRow("last hour") << QStringLiteral("h AMPM") << QTime(23, 59) << QStringLiteral("11 午後");
    QTest::newRow("quoted AMPM is text") << QStringLiteral("h 'AMPM'") << QTime(13, 0) << QStringLiteral("13 AMPM");
    QTest::newRow("pattern's own am/pm") << QStringLiteral("h am/pm") << QTime(13, 0) << QStringLiteral("1 pm");
    QTest::newRow("pattern's own AM/PM") << QStringLiteral("h AM/PM") << QTime(1, 0) << QStringLiteral("1 AM");
    QTest::newRow("pattern's own a/p") << QStringLiteral("h a/p") << QTime(13, 0) << QStringLiteral("1 p");
}

void TestDateTimeText::twelveHourPatterns()
{
    QFETCH(QString, pattern);
    QFETCH(QTime, time);
    QFETCH(QString, expected);

    QCOMPARE(
        DateTimeText::FormatDateTimeText(pattern, DateTimeText::TimeToDateTime(time), RegionalSettings::japanese()),
        expected);
}

// When the settings hold an empty name for a weekday, the English name is used instead, full or
// with three letters.
void TestDateTimeText::englishWeekdayFallback()
{
    RegionalSettings settings = RegionalSettings::japanese();
    settings.LongDayNames = QStringList(7, QString());
    settings.ShortDayNames = QStringList(7, QString());
    const TDateTime saturday = DateTimeText::DateToDateTime(QDate(1999, 6, 12));
    const TDateTime sunday = DateTimeText::DateToDateTime(QDate(1999, 6, 13));
    QCOMPARE(DateTimeText::FormatDateTimeText(QStringLiteral("aaaa"), saturday, settings), QStringLiteral("Saturday"));
    QCOMPARE(DateTimeText::FormatDateTimeText(QStringLiteral("dddd"), sunday, settings), QStringLiteral("Sunday"));
    QCOMPARE(DateTimeText::FormatDateTimeText(QStringLiteral("aaa"), saturday, settings), QStringLiteral("Sat"));
    QCOMPARE(DateTimeText::FormatDateTimeText(QStringLiteral("'('ddd')'"), sunday, settings), QStringLiteral("(Sun)"));

    // Only the empty name is replaced; no names at all falls back as well.
    settings.LongDayNames = RegionalSettings::japanese().LongDayNames;
    // Index 6 is Saturday, because the names start on Sunday.
    settings.LongDayNames[6].clear();
    QCOMPARE(DateTimeText::FormatDateTimeText(QStringLiteral("aaaa"), saturday, settings), QStringLiteral("Saturday"));
    QCOMPARE(DateTimeText::FormatDateTimeText(QStringLiteral("aaaa"), sunday, settings), QStringLiteral("日曜日"));
    // An empty list has no name for any day, so Sunday falls back as well.
    settings.LongDayNames.clear();
    QCOMPARE(DateTimeText::FormatDateTimeText(QStringLiteral("aaaa"), sunday, settings), QStringLiteral("Sunday"));
}

void TestDateTimeText::remainingTime_data()
{
    QTest::addColumn<double>("secondsLeft");
    QTest::addColumn<QString>("expected");

    QTest::newRow("25 s") << 25.0 << QStringLiteral("0:00:25");
    QTest::newRow("89 s") << 89.0 << QStringLiteral("0:01:29");
    QTest::newRow("88.99 s is not rounded up") << 88.99 << QStringLiteral("0:01:28");
    QTest::newRow("0.4 s") << 0.4 << QStringLiteral("0:00:00");
    QTest::newRow("0.9994 s") << 0.9994 << QStringLiteral("0:00:00");
    QTest::newRow("0.9996 s rounds to 1000 ms first") << 0.9996 << QStringLiteral("0:00:01");
    QTest::newRow("59 min 59 s") << 3599.0 << QStringLiteral("0:59:59");
    // 36000 seconds is ten hours, written with two hour digits.
    QTest::newRow("10 h") << 36000.0 << QStringLiteral("10:00:00");
    QTest::newRow("nothing left") << 0.0 << QStringLiteral("0:00:00");
}

void TestDateTimeText::remainingTime()
{
    QFETCH(double, secondsLeft);
    QFETCH(QString, expected);

    QCOMPARE(DateTimeText::DateTimeToText(seconds(secondsLeft), RegionalSettings::japanese()), expected);
}

// A whole-day value gives only the date, and a value with a time part adds the long time after a
// blank. A fraction below one second, such as 400 ms, counts as no time at all, so only the date
// is shown.
void TestDateTimeText::dateValues_data()
{
    QTest::addColumn<TDateTime>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("whole day") << at(1999, 6, 12) << QStringLiteral("1999/06/12");
    // Day 1 is the day after day 0, 31 December 1899; 1.5 adds twelve hours to it.
    QTest::newRow("one day") << 1.0 << QStringLiteral("1899/12/31");
    QTest::newRow("date and time") << at(1999, 6, 12, 18, 27, 54) << QStringLiteral("1999/06/12 18:27:54");
    // One second past midnight counts as a time part and shows as 0:00:01.
    QTest::newRow("date and early time") << at(2000, 1, 1, 0, 0, 1) << QStringLiteral("2000/01/01 0:00:01");
    QTest::newRow("fraction below a second") << at(1999, 6, 12, 0, 0, 0, 400) << QStringLiteral("1999/06/12");
    QTest::newRow("a day and a half as duration") << 1.5 << QStringLiteral("1899/12/31 12:00:00");
}

void TestDateTimeText::dateValues()
{
    QFETCH(TDateTime, value);
    QFETCH(QString, expected);

    QCOMPARE(DateTimeText::DateTimeToText(value, RegionalSettings::japanese()), expected);
}

// The long time format follows three flags: a leading hour zero doubles h, a 12-hour clock adds
// AMPM after a blank, and DesignatorBeforeTime moves AMPM in front. The designator place has no
// effect on a 24-hour clock.
void TestDateTimeText::longTimeFormat_data()
{
    QTest::addColumn<bool>("leadingZero");
    QTest::addColumn<bool>("twelveHour");
    QTest::addColumn<bool>("designatorBefore");
    QTest::addColumn<QString>("expected");

    QTest::newRow("24-hour") << false << false << false << QStringLiteral("h:mm:ss");
    QTest::newRow("24-hour leading zero") << true << false << false << QStringLiteral("hh:mm:ss");
    QTest::newRow("24-hour ignores the designator place") << false << false << true << QStringLiteral("h:mm:ss");
    QTest::newRow("12-hour after") << false << true << false << QStringLiteral("h:mm:ss AMPM");
    QTest::newRow("12-hour before") << true << true << true << QStringLiteral("AMPM hh:mm:ss");
}

void TestDateTimeText::longTimeFormat()
{
    QFETCH(bool, leadingZero);
    QFETCH(bool, twelveHour);
    QFETCH(bool, designatorBefore);
    QFETCH(QString, expected);

    RegionalSettings settings = RegionalSettings::japanese();
    settings.HourLeadingZero = leadingZero;
    settings.TwelveHourClock = twelveHour;
    settings.DesignatorBeforeTime = designatorBefore;
    QCOMPARE(settings.longTimeFormat(), expected);
}

// With the US settings a time alone becomes h:mm:ss followed by AM or PM, so 0:30 reads 12:30:00
// AM and noon reads 12:00:00 PM.
void TestDateTimeText::twelveHourLocale_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");

    QTest::newRow("afternoon") << QTime(13, 5, 9) << QStringLiteral("1:05:09 PM");
    QTest::newRow("just after midnight") << QTime(0, 30, 0) << QStringLiteral("12:30:00 AM");
    QTest::newRow("noon") << QTime(12, 0, 0) << QStringLiteral("12:00:00 PM");
    QTest::newRow("morning") << QTime(9, 59, 59) << QStringLiteral("9:59:59 AM");
}

void TestDateTimeText::twelveHourLocale()
{
    QFETCH(QTime, time);
    QFETCH(QString, expected);

    // The expected texts rely on the US locale giving a 12-hour clock with the designator after
    // the time, so both flags are checked first.
    const RegionalSettings us = RegionalSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(us.TwelveHourClock);
    QVERIFY(!us.DesignatorBeforeTime);
    QCOMPARE(DateTimeText::DateTimeToText(DateTimeText::TimeToDateTime(time), us), expected);
}

// Checks settings built from several QLocale values, both their fields and the texts
// DateTimeToText produces with them.
void TestDateTimeText::settingsFromLocales()
{
    const RegionalSettings japan = RegionalSettings::fromLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    const RegionalSettings reference = RegionalSettings::japanese();
    QCOMPARE(japan.LongDayNames, reference.LongDayNames);
    QCOMPARE(japan.ShortDayNames, reference.ShortDayNames);
    QCOMPARE(japan.HourLeadingZero, false);
    QCOMPARE(japan.TwelveHourClock, false);
    QCOMPARE(japan.TimeSeparator, QStringLiteral(":"));
    QCOMPARE(japan.DateSeparator, QStringLiteral("/"));
    QCOMPARE(japan.longTimeFormat(), QStringLiteral("h:mm:ss"));
    // 8:07:06 shows the hour without a leading zero, matching HourLeadingZero being false.
    QCOMPARE(DateTimeText::DateTimeToText(at(1999, 6, 12, 8, 7, 6), japan), QStringLiteral("1999/06/12 8:07:06"));

    const RegionalSettings us = RegionalSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(us.LongDayNames.first(), QStringLiteral("Sunday"));
    QCOMPARE(us.ShortDayNames.last(), QStringLiteral("Sat"));
    QCOMPARE(us.TimeAMString, QStringLiteral("AM"));
    // A whole day with the US settings gives the short date 6/12/99 with no time part.
    QCOMPARE(DateTimeText::DateTimeToText(at(1999, 6, 12), us), QStringLiteral("6/12/99"));

    // A separator other than "/" becomes the regional date separator of a "/" pattern.
    const RegionalSettings germany = RegionalSettings::fromLocale(QLocale(QLocale::German, QLocale::Germany));
    QVERIFY(germany.HourLeadingZero);
    QVERIFY(!germany.TwelveHourClock);
    QCOMPARE(germany.DateSeparator, QStringLiteral("."));
    // The German settings pad the hour, so 8:07:06 becomes 08:07:06, and the date uses periods.
    QCOMPARE(DateTimeText::DateTimeToText(at(1999, 6, 2, 8, 7, 6), germany), QStringLiteral("02.06.99 08:07:06"));

    // The Finnish time separator is a period, and a value below one day shows only the time:
    // 18.27.54.
    const RegionalSettings finland = RegionalSettings::fromLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    QCOMPARE(finland.TimeSeparator, QStringLiteral("."));
    QCOMPARE(DateTimeText::DateTimeToText(DateTimeText::TimeToDateTime(QTime(18, 27, 54)), finland),
             QStringLiteral("18.27.54"));

    // The C locale writes the month by name and separates by blanks.
    const RegionalSettings c = RegionalSettings::fromLocale(QLocale::c());
    QCOMPARE(DateTimeText::DateTimeToText(at(1999, 6, 12), c), QStringLiteral("12 Jun 1999"));
}

// The short date format here holds c and ddddd, both of which expand back into the short date
// format. The test only asks that formatting ends and that the time part appears, not for an exact
// text.
void TestDateTimeText::nestedFormatsEnd()
{
    // Regional formats that refer to themselves must not recurse without end.
    RegionalSettings settings = RegionalSettings::japanese();
    settings.ShortDateFormat = QStringLiteral("c|ddddd");
    const QString text = DateTimeText::FormatDateTimeText(QStringLiteral("c"), at(1999, 6, 12, 1, 2, 3), settings);
    QVERIFY(text.contains(QStringLiteral("1:02:03")));
    // DateTimeToText of a whole day goes through the same short date format and must return some
    // text.
    QCOMPARE(DateTimeText::DateTimeToText(at(1999, 6, 12), settings).isEmpty(), false);
}

// Values at the edges of the scale must still give sensible or at least non-empty text.
void TestDateTimeText::oddValuesDoNotBreak()
{
    const RegionalSettings japanese = RegionalSettings::japanese();
    const QString pattern = QStringLiteral("yyyy/mm/dd h:nn:ss aaaa");
    // Before day 0 the fraction still counts forward from midnight.
    QCOMPARE(DateTimeText::FormatDateTimeText(pattern, -1.25, japanese), QStringLiteral("1899/12/29 6:00:00 金曜日"));
    // A negative duration under one day shows its size: minus 25 seconds gives 0:00:25.
    QCOMPARE(DateTimeText::DateTimeToText(-seconds(25), japanese), QStringLiteral("0:00:25"));
    // Rounding to whole milliseconds carries into the next day rather than reading 24:00:00.
    QCOMPARE(DateTimeText::DateTimeToText(1.0 - 1e-12, japanese), QStringLiteral("0:00:00"));
    // After the carry the value is day 1, a Sunday, so the pattern's time part is 0:00:00.
    QCOMPARE(DateTimeText::FormatDateTimeText(pattern, 1.0 - 1e-12, japanese),
             QStringLiteral("1899/12/31 0:00:00 日曜日"));
    // NaN, both infinities and values far outside the date range must still give some text from
    // both functions.
    for (const double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), 1e300, -1e300}) {
        QVERIFY(!DateTimeText::FormatDateTimeText(pattern, value, japanese).isEmpty());
        QVERIFY(!DateTimeText::DateTimeToText(value, japanese).isEmpty());
    }
}

void TestDateTimeText::longPatternIsFormattedInOnePass()
{
    // A quadratic scan would not finish within the test's time limit.
    const int repeats = 200000;
    // Each h'x'mm repeat applies the minutes rule across quoted text, each aaaa gives the weekday,
    // and a final unclosed quote makes the q run literal. With 200000 repeats of each, the pattern
    // has 2200001 characters.
    const QString pattern = QStringLiteral("h'x'mm").repeated(repeats) + QStringLiteral("aaaa").repeated(repeats)
        + QStringLiteral("'") + QString(repeats, u'q');
    const QString expected = QStringLiteral("18x07").repeated(repeats) + QStringLiteral("土曜日").repeated(repeats)
        + QString(repeats, u'q');
    QCOMPARE(DateTimeText::FormatDateTimeText(pattern, at(1999, 6, 12, 18, 7, 4), RegionalSettings::japanese()),
             expected);
}

// The overloads without a settings argument read the shared settings, so the test sets them first.
// The second half shows that a change takes effect on later calls: 89 s becomes 0.01.29.
void TestDateTimeText::currentSettingsAreUsed()
{
    DateTimeText::SetCurrentRegionalSettings(RegionalSettings::japanese());
    QCOMPARE(DateTimeText::FormatDateTimeText(QStringLiteral("yyyy'年'm'月'd'日'aaaa"), at(1999, 6, 12)),
             QStringLiteral("1999年6月12日土曜日"));
    QCOMPARE(DateTimeText::DateTimeToText(seconds(89)), QStringLiteral("0:01:29"));

    DateTimeText::SetCurrentRegionalSettings(withOtherSeparators());
    QCOMPARE(DateTimeText::CurrentRegionalSettings().TimeSeparator, QStringLiteral("."));
    QCOMPARE(DateTimeText::DateTimeToText(seconds(89)), QStringLiteral("0.01.29"));
}

// QTEST_GUILESS_MAIN generates a main function that runs every slot without a GUI application. The
// moc include supplies the meta-object code that the Q_OBJECT class needs, because the class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDateTimeText)
#include "tst_datetimetext.moc"
