/*
 * Derives the program's regional settings (day names, clock style, separators and the short date
 * pattern) from a Qt locale, or gives a fixed Japanese set, and keeps one current set for the
 * whole program. Qt's format strings are first split into field runs and literal text. The time
 * and date readers then look at those pieces for the hour and designator fields and for the
 * separator that follows the first field. The current set is read from the system locale at its
 * first request unless one has been set before.
 */
#include "platform/DateTimeText.h"

#include <QList>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

/// One piece of a Qt date or time format: a run of one field letter, or literal text.
struct QtFormatPiece
{
    QChar letter; // null for literal text
    // Length of the run, for example 4 for "yyyy"; 0 for a literal piece.
    qsizetype count = 0;
    QString literal;
};

/// Splits a Qt format into field runs and literal text ('quoted' text and '' as a quote).
QList<QtFormatPiece> splitQtFormat(const QString &format, QStringView fieldLetters)
{
    QList<QtFormatPiece> pieces;
    // Literal text gathered since the last field run: adjacent plain and quoted text merge into
    // one piece.
    QString literal;
    const auto flushLiteral = [&] {
        // An empty literal is never appended, so two touching field runs have no piece between
        // them.
        if (!literal.isEmpty())
            pieces.append({QChar(), 0, std::exchange(literal, QString())});
    };

    const qsizetype length = format.size();
    for (qsizetype i = 0; i < length;) {
        const QChar c = format[i];
        if (c == u'\'') {
            // A doubled quote outside quotes is one literal quote: "h''m" gives h, a literal "'",
            // then m.
            if (i + 1 < length && format[i + 1] == u'\'') {
                literal += u'\'';
                i += 2;
                continue;
            }
            // Inside quotes every character is literal, field letters included, up to the closing
            // quote; a doubled quote there is one quote, so "'o''clock'" gives "o'clock". An
            // unclosed quote runs to the end of the format.
            for (++i; i < length; ++i) {
                if (format[i] == u'\'') {
                    if (i + 1 < length && format[i + 1] == u'\'') {
                        literal += u'\'';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                literal += format[i];
            }
            continue;
        }
        // A run of one letter becomes one piece: "yyyy/MM/dd" gives y×4, "/", M×2, "/", d×2.
        if (fieldLetters.contains(c)) {
            flushLiteral();
            qsizetype end = i + 1;
            while (end < length && format[end] == c)
                ++end;
            pieces.append({c, end - i, QString()});
            i = end;
            continue;
        }
        // Any other character, letters not listed included, is literal text.
        literal += c;
        ++i;
    }
    flushLiteral();
    return pieces;
}

/// The first character of `literal` that can separate two fields: neither a letter nor a blank.
std::optional<QChar> separatorIn(const QString &literal)
{
    for (const QChar c : literal) {
        // Letters of any script are skipped, so a literal such as "年" yields no separator.
        if (!c.isLetter() && !c.isSpace())
            return c;
    }
    return std::nullopt;
}

/// The separator between the first two fields of a split format, if there is one.
std::optional<QChar> separatorAfterField(const QList<QtFormatPiece> &pieces, qsizetype fieldIndex,
                                         QStringView nextLetters)
{
    // The literal gives the separator only when exactly one literal piece lies between the field
    // and the next field, and that next field is one of nextLetters. Touching fields or a field of
    // another letter give none.
    for (qsizetype i = fieldIndex + 1; i < pieces.size(); ++i) {
        const QtFormatPiece &piece = pieces.at(i);
        if (!piece.letter.isNull())
            return nextLetters.contains(piece.letter) && i == fieldIndex + 2
                ? separatorIn(pieces.at(fieldIndex + 1).literal)
                : std::nullopt;
    }
    return std::nullopt;
}

void readTimeFormat(const QString &format, RegionalSettings &settings)
{
    // Only the first hour run and the first designator run count. For "h:mm:ss AP" the hour is at
    // 0 with count 1 and A is at 6, so there is no leading zero, the clock is twelve-hour, the
    // designator comes after the time and the separator is ":". The trailing P is literal.
    const QList<QtFormatPiece> pieces = splitQtFormat(format, u"hHmsaA");
    qsizetype hourIndex = -1;
    qsizetype designatorIndex = -1;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QChar letter = pieces.at(i).letter;
        if (hourIndex < 0 && (letter == u'h' || letter == u'H'))
            hourIndex = i;
        if (designatorIndex < 0 && (letter == u'a' || letter == u'A'))
            designatorIndex = i;
    }

    // Two or more hour letters mean a leading zero; no hour field means none.
    settings.HourLeadingZero = hourIndex >= 0 && pieces.at(hourIndex).count >= 2;
    settings.TwelveHourClock = designatorIndex >= 0;
    // Without an hour field, a designator counts as coming after the time.
    settings.DesignatorBeforeTime = settings.TwelveHourClock && hourIndex >= 0 && designatorIndex < hourIndex;

    const std::optional<QChar> separator = hourIndex >= 0 ? separatorAfterField(pieces, hourIndex, u"m") : std::nullopt;
    // "HH.mm" gives ".", but "HH'h'mm" gives ":", because its literal "h" is a letter.
    settings.TimeSeparator = separator ? QString(*separator) : QStringLiteral(":");
}

/// Appends `text` so that the program's pattern language copies it as it stands.
void appendQuoted(QString &pattern, const QString &text)
{
    // Single quotes cannot hold a single quote, double quotes can.
    const QChar quote = text.contains(u'\'') ? u'"' : u'\'';
    // Text holding both kinds of quote is quoted one character at a time, and each character gets
    // the quote that can hold it.
    if (quote == u'"' && text.contains(u'"')) {
        for (const QChar c : text)
            appendQuoted(pattern, QString(c));
        return;
    }
    pattern += quote;
    pattern += text;
    pattern += quote;
}

void readShortDateFormat(const QString &format, RegionalSettings &settings)
{
    // The separator found after the first field is the one every date literal is matched against.
    // For "dd.MM.yyyy" it is ".", and the pattern is "dd/mm/yyyy".
    const QList<QtFormatPiece> pieces = splitQtFormat(format, u"dMy");
    const auto firstField = std::find_if(pieces.cbegin(), pieces.cend(),
                                         [](const QtFormatPiece &piece) { return !piece.letter.isNull(); });
    const std::optional<QChar> separator = firstField == pieces.cend()
        ? std::nullopt
        : separatorAfterField(pieces, firstField - pieces.cbegin(), u"dMy");
    // With no separator, as for "yyyy年M月d日" whose literals are all letters, the date separator is
    // "/".
    settings.DateSeparator = separator ? QString(*separator) : QStringLiteral("/");

    QString pattern;
    for (const QtFormatPiece &piece : pieces) {
        if (piece.letter == u'd') {
            // Day and month runs are capped at four letters; the month becomes lower-case m in the
            // program's pattern.
            pattern += QString(std::min<qsizetype>(piece.count, 4), u'd');
        } else if (piece.letter == u'M') {
            pattern += QString(std::min<qsizetype>(piece.count, 4), u'm');
        } else if (piece.letter == u'y') {
            // Two or three year letters become "yy"; one or four or more become "yyyy".
            pattern += piece.count == 2 || piece.count == 3 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        } else {
            // The separator becomes the pattern's "/", everything else is quoted text.
            QString run;
            // Without a separator each literal is quoted whole: "yyyy年M月d日" gives
            // "yyyy'年'm'月'd'日'".
            for (const QChar c : piece.literal) {
                if (separator && c == *separator) {
                    if (!run.isEmpty())
                        appendQuoted(pattern, std::exchange(run, QString()));
                    pattern += u'/';
                } else {
                    run += c;
                }
            }
            if (!run.isEmpty())
                appendQuoted(pattern, run);
        }
    }
    // An empty format gives no pieces and an empty pattern, and then "yyyy/mm/dd" is used.
    settings.ShortDateFormat = pattern.isEmpty() ? QStringLiteral("yyyy/mm/dd") : pattern;
}

std::optional<RegionalSettings> &currentSettings()
{
    // Empty until the first request or the first explicit set.
    static std::optional<RegionalSettings> settings;
    return settings;
}

} // namespace

// A fixed set not read from any locale: Japanese day names from Sunday, a 24-hour clock without a
// leading zero, and ":" and "/" separators.
RegionalSettings RegionalSettings::japanese()
{
    RegionalSettings settings;
    settings.LongDayNames = QStringList{QStringLiteral("日曜日"), QStringLiteral("月曜日"), QStringLiteral("火曜日"),
                                        QStringLiteral("水曜日"), QStringLiteral("木曜日"), QStringLiteral("金曜日"),
                                        QStringLiteral("土曜日")};
    settings.ShortDayNames = QStringList{QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("火"),
                                         QStringLiteral("水"), QStringLiteral("木"), QStringLiteral("金"),
                                         QStringLiteral("土")};
    settings.HourLeadingZero = false;
    settings.TwelveHourClock = false;
    settings.TimeAMString = QStringLiteral("午前");
    settings.TimePMString = QStringLiteral("午後");
    settings.DesignatorBeforeTime = false;
    settings.TimeSeparator = QStringLiteral(":");
    settings.DateSeparator = QStringLiteral("/");
    settings.ShortDateFormat = QStringLiteral("yyyy/mm/dd");
    return settings;
}

RegionalSettings RegionalSettings::fromLocale(const QLocale &locale)
{
    RegionalSettings settings;
    // The lists start at Sunday: index 0 asks Qt for day 7, and indexes 1 to 6 ask for Monday to
    // Saturday.
    for (int index = 0; index < 7; ++index) {
        const int qtDay = index == 0 ? 7 : index; // Qt counts from Monday (1) to Sunday (7)
        // The names stand on their own, never inside a date ("lauantai", not
        // the Finnish "lauantaina", on Saturday).
        settings.LongDayNames.append(locale.standaloneDayName(qtDay, QLocale::LongFormat));
        settings.ShortDayNames.append(locale.standaloneDayName(qtDay, QLocale::ShortFormat));
    }
    settings.TimeAMString = locale.amText();
    settings.TimePMString = locale.pmText();
    // The clock traits come from the long time format; the date separator and pattern come from
    // the short date format.
    readTimeFormat(locale.timeFormat(QLocale::LongFormat), settings);
    readShortDateFormat(locale.dateFormat(QLocale::ShortFormat), settings);
    return settings;
}

QString RegionalSettings::longTimeFormat() const
{
    // Built from the flags alone: a twelve-hour clock with the designator first gives "AMPM
    // h:mm:ss".
    const QString time = HourLeadingZero ? QStringLiteral("hh:mm:ss") : QStringLiteral("h:mm:ss");
    if (!TwelveHourClock)
        return time;
    return DesignatorBeforeTime ? QStringLiteral("AMPM ") + time : time + QStringLiteral(" AMPM");
}

const RegionalSettings &DateTimeText::CurrentRegionalSettings()
{
    std::optional<RegionalSettings> &settings = currentSettings();
    // The system locale is read only here, at the first call, unless a set was stored before;
    // later calls return the same stored object.
    if (!settings)
        settings = RegionalSettings::fromLocale(QLocale::system());
    return *settings;
}

void DateTimeText::SetCurrentRegionalSettings(const RegionalSettings &settings)
{
    currentSettings() = settings;
}
