/*
 * Builds the pieces of an inserted date or time: a style number picks the format patterns, each
 * piece is formatted with its own call to the clock function, and settings flags mark which pieces
 * are kept.
 */
#include "board/InsertionParts.h"

#include <array>

namespace {

struct DatePatterns
{
    const char16_t *year, *month, *day, *weekday;
};

// Styles 2, 3 and 4 have their own patterns; any other number, 0 and 1 included, gets the default
// ones.
DatePatterns datePatterns(int style)
{
    switch (style) {
    case 2: return {u"yyyy'年'", u"mm'月'", u"dd'日'", u"'（'aaa'）'"};
    case 3: return {u"yyyy'/'", u"mm'/'", u"dd'.'", u"dddd'.'"};
    case 4: return {u"yyyy'/'", u"mm'/'", u"dd'.'", u"'('ddd')'"};
    default: return {u"yyyy'年'", u"mm'月'", u"dd'日'", u"aaaa"};
    }
}

// Only style 2 uses colons; every other style gets the suffixed patterns.
std::array<const char16_t *, 3> timePatterns(int style)
{
    if (style == 2)
        return {u"hh", u"':'nn", u"':'ss"};
    return {u"hh'時'", u"nn'分'", u"ss'秒'"};
}

// Calls the clock once per piece, so pieces formatted across a change of second or day can come
// from different readings.
QString format(const char16_t *pattern, const std::function<TDateTime()> &clock)
{
    return DateTimeText::FormatDateTimeText(QString::fromUtf16(pattern), clock());
}

} // namespace

QList<InsertionPart> InsertionParts::DateParts(const Settings &s, const std::function<TDateTime()> &today)
{
    const DatePatterns p = datePatterns(s.DateStyle);
    // All four are formatted, in this order, whatever the flags say.
    const QString year = format(p.year, today);
    const QString month = format(p.month, today);
    const QString day = format(p.day, today);
    const QString weekday = format(p.weekday, today);
    // The day is always kept; each other piece is kept only when its flag is zero.
    return {{year, s.dl1 == 0}, {month, s.dl2 == 0}, {day, true}, {weekday, s.dl3 == 0}};
}

QList<InsertionPart> InsertionParts::TimeParts(const Settings &s, const std::function<TDateTime()> &timeOfDay)
{
    const auto p = timePatterns(s.TimeStyle);
    const QString hour = format(p[0], timeOfDay);
    const QString minutes = format(p[1], timeOfDay);
    const QString seconds = format(p[2], timeOfDay);
    // The hour is always kept; minutes and seconds follow their zero flags.
    return {{hour, true}, {minutes, s.tl1 == 0}, {seconds, s.tl2 == 0}};
}
