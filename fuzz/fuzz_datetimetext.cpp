// Date and time pattern formatting with any pattern, any value and any
// regional settings: it must end, and text outside the elements is copied.
//
// Input, one field a line (missing lines keep the Japanese settings):
// value, pattern, flags ("0" hours with a leading zero, "1" 12-hour clock,
// "2" designator before the time), time separator, date separator, short date
// format, AM, PM, full day names and abbreviated day names (comma-separated).
// The regional fields are cut to kFieldLimit characters, as a system's are
// short: a short date format refers to itself two levels deep, so its own
// length counts three times over.
#include "FuzzCheck.h"

#include "platform/DateTimeText.h"

#include <cstdlib>

namespace {

constexpr qsizetype kFieldLimit = 32;

QStringList SevenNames(const QString &line)
{
    QStringList names = line.split(QLatin1Char(','));
    while (names.size() < 7)
        names.append(QString());
    names = names.mid(0, 7);
    for (QString &name : names)
        name.truncate(kFieldLimit);
    return names;
}

/// True when every character is ASCII and not a letter, quote, ":" or "/":
/// such a pattern is copied as it is.
bool IsPlainText(const QString &pattern)
{
    for (const QChar c : pattern) {
        const char16_t u = c.unicode();
        if (u >= 0x80 || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'\'' || u == u'"' || u == u':'
            || u == u'/')
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = QString::fromUtf8(BytesOf(data, size)).split(QLatin1Char('\n'));
    const auto line = [&lines](qsizetype i) { return i < lines.size() ? lines[i] : QString(); };
    const auto field = [&line](qsizetype i) { return line(i).left(kFieldLimit); };

    const QByteArray valueText = line(0).toLatin1();
    const TDateTime value = std::strtod(valueText.constData(), nullptr);
    const QString pattern = line(1);

    RegionalSettings settings = RegionalSettings::japanese();
    if (lines.size() > 2) {
        const QString flags = field(2);
        settings.HourLeadingZero = flags.contains(QLatin1Char('0'));
        settings.TwelveHourClock = flags.contains(QLatin1Char('1'));
        settings.DesignatorBeforeTime = flags.contains(QLatin1Char('2'));
        settings.TimeSeparator = field(3);
        settings.DateSeparator = field(4);
        settings.ShortDateFormat = field(5);
        settings.TimeAMString = field(6);
        settings.TimePMString = field(7);
        settings.LongDayNames = SevenNames(line(8));
        settings.ShortDayNames = SevenNames(line(9));
    }

    // Each element appends at most a field or a number, and a regional format
    // expands within another at most twice: a pattern character gives at most
    // kPiece characters, a default text at most that of a format's length.
    constexpr qsizetype kPiece = (kFieldLimit + 16) * (kFieldLimit + 16) * (kFieldLimit + 16);
    const qsizetype bound = (pattern.size() + 1) * kPiece;

    const QString formatted = DateTimeText::FormatDateTimeText(pattern, value, settings);
    Require(formatted.size() <= bound, "a formatted text stays bounded", Escaped(pattern));
    if (IsPlainText(pattern))
        Require(formatted == pattern, "text without elements is copied unchanged",
                Escaped(pattern) + QStringLiteral(" -> ") + Escaped(formatted));

    const QString quoted = QLatin1Char('\'') + QString(pattern).remove(QLatin1Char('\'')) + QLatin1Char('\'');
    Require(DateTimeText::FormatDateTimeText(quoted, value, settings) == QString(pattern).remove(QLatin1Char('\'')),
            "quoted text is copied without its quotes", Escaped(quoted));

    const QString text = DateTimeText::DateTimeToText(value, settings);
    Require(text.size() <= 4 * kFieldLimit * kPiece, "a default text stays bounded", Escaped(text.left(200)));
    (void)settings.longTimeFormat();
    return 0;
}
