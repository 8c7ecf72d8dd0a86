/*
 * Converts Qt dates and times to TDateTime, a day count since 30 December 1899 with the time of
 * day as its fraction, and formats such values by the program's pattern language. decode splits a
 * value into date and time fields once. nextToken cuts a pattern into quoted text, separators,
 * designators, day names and letter runs, and PatternFormatter walks those tokens, writing each
 * with the RegionalSettings. Elements that stand for a whole format (c, t, tt, ddddd) re-enter
 * append on that format, at most kMaxNesting levels deep. DateTimeToText chooses between the time
 * format, the date format and both.
 */
#include "platform/DateTimeText.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

constexpr qint64 kMsPerDay = 86'400'000;
// Some 285 000 years either way: far beyond any real date, well inside qint64 and QDate.
constexpr double kMsLimit = 9.0e15;
// Regional formats may refer to one another ("c" in a short date); two levels end any cycle.
constexpr int kMaxNesting = 2;

// Day 0 of TDateTime as a Julian day, computed on first use and kept in a function-local static.
qint64 epochJulianDay()
{
    static const qint64 day = QDate(1899, 12, 30).toJulianDay();
    return day;
}

/// The calendar fields of a value: the time of day first rounded to whole
/// milliseconds, then cut to whole seconds (a fraction of a second never rounds up).
struct DateTimeFields
{
    QDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

DateTimeFields decode(TDateTime value)
{
    double scaled = value * double(kMsPerDay);
    // NaN or an infinity decodes as day 0 at midnight, so it never reaches llround.
    if (!std::isfinite(scaled))
        scaled = 0;
    // The clamp keeps llround within qint64 and the day count within QDate's range.
    scaled = std::clamp(scaled, -kMsLimit, kMsLimit);
    // Rounding to whole milliseconds comes before the split: half a day less a tenth of a
    // millisecond gives 43 200 000 ms, exactly noon.
    const qint64 total = std::llround(scaled);
    // Before day 0 the fraction still counts forward from midnight: -1.25 is 29 Dec 1899, 6:00.
    const qint64 days = total / kMsPerDay;
    // Division truncates toward zero and the remainder keeps the sign: -1.25 gives total -108 000
    // 000, days -1 and remainder -21 600 000, whose absolute value is 6:00.
    const qint64 msOfDay = std::abs(total % kMsPerDay);

    DateTimeFields fields;
    fields.date = QDate::fromJulianDay(epochJulianDay() + days);
    fields.hour = int(msOfDay / 3'600'000);
    fields.minute = int(msOfDay / 60'000 % 60);
    fields.second = int(msOfDay / 1000 % 60);
    fields.millisecond = int(msOfDay % 1000);
    return fields;
}

// English fallbacks, Sunday first like the regional lists.
const std::array<const char *, 7> kEnglishLongDays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                   "Thursday", "Friday", "Saturday"};
const std::array<const char *, 7> kEnglishShortDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const std::array<const char *, 12> kEnglishLongMonths{"January",   "February", "March",    "April",
                                                      "May",       "June",     "July",     "August",
                                                      "September", "October",  "November", "December"};
const std::array<const char *, 12> kEnglishShortMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// sundayFirstIndex must be 0 to 6, as weekday() gives; a regional list too short for it, or an
// empty entry, falls back to English.
QString dayName(const QStringList &regional, const std::array<const char *, 7> &english, int sundayFirstIndex)
{
    if (sundayFirstIndex < regional.size() && !regional.at(sundayFirstIndex).isEmpty())
        return regional.at(sundayFirstIndex);
    return QString::fromLatin1(english[std::size_t(sundayFirstIndex)]);
}

// Pads the magnitude and puts the sign in front: -5 with two digits gives "-05", not "0-5".
QString number(qint64 value, int minimumDigits)
{
    const QString digits = QString::number(value < 0 ? -value : value).rightJustified(minimumDigits, u'0');
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

char16_t asciiUpper(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c;
}

bool isAsciiLetter(char16_t c)
{
    const char16_t upper = asciiUpper(c);
    return upper >= u'A' && upper <= u'Z';
}

/// Whether `text` starts with `form`, ignoring the case of ASCII letters only.
bool startsWithForm(QStringView text, std::u16string_view form)
{
    if (text.size() < qsizetype(form.size()))
        return false;
    for (std::size_t i = 0; i < form.size(); ++i) {
        // Each form is written in upper case, so only the text side is folded: "am/pm" matches
        // "AM/PM".
        if (asciiUpper(text[qsizetype(i)].unicode()) != form[i])
            return false;
    }
    return true;
}

enum class TokenKind {
    Text,          // copied as it stands
    TimeSeparator, // an unquoted ":"
    DateSeparator, // an unquoted "/"
    Letters,       // a run of one ASCII letter, any case
    RegionalAmPm,  // "AMPM": the regional designators
    PatternAmPm,   // "AM/PM": the pattern's own two letters
    PatternAP,     // "A/P": the pattern's own letter
    LongDayName,   // "aaaa"
    ShortDayName,  // "aaa"
};

// text views the pattern, so a token is valid only while the pattern string lives.
struct Token
{
    TokenKind kind;
    QStringView text;
    char16_t letter = 0; // upper case, for Letters
};

/// Reads the piece of `pattern` at `pos` and moves `pos` behind it.
Token nextToken(QStringView pattern, qsizetype &pos)
{
    const qsizetype start = pos;
    // pos must be below pattern.size(); both callers loop only while it is.
    const char16_t c = pattern[pos].unicode();

    // Either quote opens literal text that only the same quote character closes; the quotes
    // themselves are not written, so 'h' gives "h".
    if (c == u'\'' || c == u'"') {
        const qsizetype close = pattern.indexOf(QChar(c), start + 1);
        const qsizetype end = close < 0 ? pattern.size() : close; // an unclosed quote takes the rest
        pos = close < 0 ? pattern.size() : close + 1;
        return {TokenKind::Text, pattern.sliced(start + 1, end - start - 1)};
    }
    if (c == u':') {
        ++pos;
        return {TokenKind::TimeSeparator, pattern.sliced(start, 1)};
    }
    if (c == u'/') {
        ++pos;
        return {TokenKind::DateSeparator, pattern.sliced(start, 1)};
    }

    if (isAsciiLetter(c)) {
        const char16_t letter = asciiUpper(c);
        if (letter == u'A') {
            // "a" forms are told apart by their whole spelling, not by counting.
            const QStringView rest = pattern.sliced(start);
            struct Form
            {
                std::u16string_view spelling;
                TokenKind kind;
            };
            // "AAAA" is tried before "AAA", or "aaaa" would read as "aaa" and a lone "a".
            static constexpr std::array<Form, 5> kForms{{
                {u"AM/PM", TokenKind::PatternAmPm},
                {u"A/P", TokenKind::PatternAP},
                {u"AMPM", TokenKind::RegionalAmPm},
                {u"AAAA", TokenKind::LongDayName},
                {u"AAA", TokenKind::ShortDayName},
            }};
            for (const Form &form : kForms) {
                if (startsWithForm(rest, form.spelling)) {
                    pos += qsizetype(form.spelling.size());
                    return {form.kind, rest.first(qsizetype(form.spelling.size()))};
                }
            }
            // An "a" that starts no form is a one-letter run; appendLetters has no case for A, so
            // it is written as it stands.
            ++pos;
            return {TokenKind::Letters, pattern.sliced(start, 1), letter};
        }
        ++pos;
        // A run gathers one letter with its case ignored: "yyYY" is one token of four Y.
        while (pos < pattern.size() && asciiUpper(pattern[pos].unicode()) == letter)
            ++pos;
        return {TokenKind::Letters, pattern.sliced(start, pos - start), letter};
    }

    // Anything else, digits, blanks and non-ASCII letters included, runs up to the next quote,
    // separator or ASCII letter and is copied.
    ++pos;
    while (pos < pattern.size()) {
        const char16_t next = pattern[pos].unicode();
        if (next == u'\'' || next == u'"' || next == u':' || next == u'/' || isAsciiLetter(next))
            break;
        ++pos;
    }
    return {TokenKind::Text, pattern.sliced(start, pos - start)};
}

// Only the pattern at hand counts: a nested format is scanned again and judged by its own
// designators.
bool hasDesignator(QStringView pattern)
{
    for (qsizetype pos = 0; pos < pattern.size();) {
        const TokenKind kind = nextToken(pattern, pos).kind;
        if (kind == TokenKind::RegionalAmPm || kind == TokenKind::PatternAmPm || kind == TokenKind::PatternAP)
            return true;
    }
    return false;
}

// The format for "t": a 12-hour clock without a leading zero and the designator after the time
// gives "h:mm AMPM".
QString shortTimeFormat(const RegionalSettings &settings)
{
    const QString time = settings.HourLeadingZero ? QStringLiteral("hh:mm") : QStringLiteral("h:mm");
    if (!settings.TwelveHourClock)
        return time;
    return settings.DesignatorBeforeTime ? QStringLiteral("AMPM ") + time : time + QStringLiteral(" AMPM");
}

// Holds references to the settings and fields, so it lives only as a temporary inside
// FormatDateTimeText.
class PatternFormatter
{
public:
    PatternFormatter(const RegionalSettings &settings, const DateTimeFields &fields)
        : m_settings(settings)
        , m_fields(fields)
    {}

    void append(QString &out, QStringView pattern, int nesting) const
    {
        // A designator anywhere in the pattern, before or after the hour, puts it on the 12-hour clock.
        const bool twelveHour = hasDesignator(pattern);
        // The previous element's letter, for the minutes rule; text and separators leave it alone,
        // so in "hh':'mm" the minutes still follow the hour.
        char16_t lastLetter = 0;
        for (qsizetype pos = 0; pos < pattern.size();) {
            const Token token = nextToken(pattern, pos);
            switch (token.kind) {
            case TokenKind::Text: out += token.text; break;
            case TokenKind::TimeSeparator: out += m_settings.TimeSeparator; break;
            case TokenKind::DateSeparator: out += m_settings.DateSeparator; break;
            case TokenKind::RegionalAmPm:
                out += m_fields.hour < 12 ? m_settings.TimeAMString : m_settings.TimePMString;
                // Designators and day names set A, so an "m" after them is a month.
                lastLetter = u'A';
                break;
            case TokenKind::PatternAmPm:
                // Cuts "AM/PM" at 0 or 3 for two characters, keeping the case as written: "am/pm"
                // gives "am" before noon and "pm" from 12:00.
                out += token.text.sliced(m_fields.hour < 12 ? 0 : 3, 2);
                lastLetter = u'A';
                break;
            case TokenKind::PatternAP:
                // The first or the third character of "A/P": "a/p" gives "a" or "p".
                out += token.text.sliced(m_fields.hour < 12 ? 0 : 2, 1);
                lastLetter = u'A';
                break;
            case TokenKind::LongDayName:
                out += dayName(m_settings.LongDayNames, kEnglishLongDays, weekday());
                lastLetter = u'A';
                break;
            case TokenKind::ShortDayName:
                out += dayName(m_settings.ShortDayNames, kEnglishShortDays, weekday());
                lastLetter = u'A';
                break;
            case TokenKind::Letters: {
                // "m" right after an hour element means minutes.
                const char16_t letter = (token.letter == u'M' && lastLetter == u'H') ? u'N' : token.letter;
                appendLetters(out, letter, token.text, twelveHour, nesting);
                lastLetter = letter;
                break;
            }
            }
        }
    }

private:
    int weekday() const
    {
        // Qt numbers Monday 1 to Sunday 7; % 7 gives Sunday 0 to Saturday 6 for the Sunday-first
        // lists, and an invalid date takes 6.
        return m_fields.date.isValid() ? m_fields.date.dayOfWeek() % 7 : 6; // Qt: 7 is Sunday
    }

    void appendNested(QString &out, const QString &format, int nesting) const
    {
        // Beyond kMaxNesting a nested format writes nothing, so a short date format holding "c"
        // stops after two levels.
        if (nesting < kMaxNesting)
            append(out, format, nesting + 1);
    }

    void appendLetters(QString &out, char16_t letter, QStringView run, bool twelveHour, int nesting) const
    {
        const qsizetype count = run.size();
        const QDate &date = m_fields.date;
        switch (letter) {
        // Up to two y give the last two digits of the absolute year, more give at least four
        // digits with a sign: 2024 gives "24" or "2024", year 5 "05" or "0005".
        case u'Y': out += count <= 2 ? number(std::abs(date.year()) % 100, 2) : number(date.year(), 4); break;
        case u'M':
            // "m" and "mm" give the number; three letters give an English short name and four or
            // more the long one, never the regional names.
            if (count <= 2)
                out += number(date.month(), int(count));
            else
                out += QString::fromLatin1(
                    (count == 3 ? kEnglishShortMonths
                                : kEnglishLongMonths)[std::size_t(std::clamp(date.month(), 1, 12) - 1)]);
            break;
        case u'D':
            // Two or fewer d give the day of the month, three or four a day name, and five or more
            // the short date format.
            if (count <= 2)
                out += number(date.day(), int(count));
            else if (count == 3)
                out += dayName(m_settings.ShortDayNames, kEnglishShortDays, weekday());
            else if (count == 4)
                out += dayName(m_settings.LongDayNames, kEnglishLongDays, weekday());
            else
                appendNested(out, m_settings.ShortDateFormat, nesting);
            break;
        case u'H': {
            int hour = m_fields.hour;
            if (twelveHour)
                hour = hour == 0 ? 12 : (hour > 12 ? hour - 12 : hour);
            out += number(hour, count == 1 ? 1 : 2);
            break;
        }
        case u'N': out += number(m_fields.minute, count == 1 ? 1 : 2); break;
        case u'S': out += number(m_fields.second, count == 1 ? 1 : 2); break;
        // "z" writes milliseconds unpadded; "zz" or longer pads them to three digits.
        case u'Z': out += number(m_fields.millisecond, count == 1 ? 1 : 3); break;
        case u'T':
            // "t" nests the short time format, "tt" or longer the long one.
            appendNested(out, count == 1 ? shortTimeFormat(m_settings) : m_settings.longTimeFormat(), nesting);
            break;
        case u'C':
            appendNested(out, m_settings.ShortDateFormat, nesting);
            // The time follows the date only when it is not midnight; milliseconds alone do not
            // count.
            if (m_fields.hour != 0 || m_fields.minute != 0 || m_fields.second != 0) {
                out += u' ';
                appendNested(out, m_settings.longTimeFormat(), nesting);
            }
            break;
        default:
            out += run; // a letter the formatting does not know stays as written
            break;
        }
    }

    const RegionalSettings &m_settings;
    const DateTimeFields &m_fields;
};

} // namespace

TDateTime DateTimeText::DateToDateTime(const QDate &date)
{
    // An invalid date gives 0, which is also 30 December 1899 itself; 1 January 1900 gives 2.
    return date.isValid() ? TDateTime(date.toJulianDay() - epochJulianDay()) : 0.0;
}

TDateTime DateTimeText::TimeToDateTime(const QTime &time)
{
    // 18:00 is 64 800 000 ms, divided by 86 400 000 gives 0.75.
    return time.isValid() ? TDateTime(time.msecsSinceStartOfDay()) / TDateTime(kMsPerDay) : 0.0;
}

TDateTime DateTimeText::QDateTimeToDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return 0.0;
    const TDateTime day = DateTimeText::DateToDateTime(dateTime.date());
    const TDateTime time = DateTimeText::TimeToDateTime(dateTime.time());
    // Before day 0 the time is subtracted so the fraction counts forward as decode reads it: 29
    // December 1899 at 6:00 gives -1 - 0.25 = -1.25.
    return day < 0 ? day - time : day + time;
}

TDateTime DateTimeText::DurationToDateTime(int hours, int minutes, int seconds)
{
    // Summed in qint64 so large counts cannot overflow int: 1 h, 90 min, 0 s is 9000 s, about
    // 0.104 days.
    const qint64 total = qint64(hours) * 3600 + qint64(minutes) * 60 + qint64(seconds);
    return TDateTime(total) / 86400.0;
}

QString DateTimeText::FormatDateTimeText(const QString &pattern, TDateTime value, const RegionalSettings &settings)
{
    const DateTimeFields fields = decode(value);
    QString text;
    text.reserve(pattern.size() * 2);
    PatternFormatter(settings, fields).append(text, pattern, 0);
    return text;
}

QString DateTimeText::FormatDateTimeText(const QString &pattern, TDateTime value)
{
    return DateTimeText::FormatDateTimeText(pattern, value, DateTimeText::CurrentRegionalSettings());
}

QString DateTimeText::DateTimeToText(TDateTime value, const RegionalSettings &settings)
{
    // Every value below 1, negative dates included, shows only the long time: 0.5 with "h:mm:ss"
    // gives "12:00:00".
    if (value < 1)
        return DateTimeText::FormatDateTimeText(settings.longTimeFormat(), value, settings);
    QString text = DateTimeText::FormatDateTimeText(settings.ShortDateFormat, value, settings);
    double wholeDays = 0;
    // A whole number skips decoding; a fraction that leaves hour, minute and second at zero still
    // shows the date alone.
    if (std::modf(value, &wholeDays) != 0) {
        const DateTimeFields fields = decode(value);
        if (fields.hour != 0 || fields.minute != 0 || fields.second != 0) {
            text += u' ';
            text += DateTimeText::FormatDateTimeText(settings.longTimeFormat(), value, settings);
        }
    }
    return text;
}

QString DateTimeText::DateTimeToText(TDateTime value)
{
    return DateTimeText::DateTimeToText(value, DateTimeText::CurrentRegionalSettings());
}
