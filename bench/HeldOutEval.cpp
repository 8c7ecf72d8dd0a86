// Reads the held-out notes that bench/heldout/make-notes.py wrote, each through
// the note decoder, and prints how often it named the encoding and gave the
// text right, by encoding and kind of note, as Markdown; then every miss, and
// whether the window would have told the user of it (a doubt or a loss).
// Then each note read right, edited ("x" and 済 typed at its end) and saved as
// the window saves it, read again as at a fresh start: by its bytes alone, and
// as when the encoding written is known. With RESULTS, one line per file:
// file, right (1/0), told (1/0).
//
//   bench_heldout FOLDER [RESULTS]
#include "note/BoardFile.h"
#include "note/CharsetConverter.h"

#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

QString NameOf(BoardFile::Encoding encoding)
{
    switch (encoding) {
    case BoardFile::Encoding::Utf8: return QStringLiteral("Utf8");
    case BoardFile::Encoding::Utf8Bom: return QStringLiteral("Utf8Bom");
    case BoardFile::Encoding::Utf16LE: return QStringLiteral("Utf16LE");
    case BoardFile::Encoding::Utf16BE: return QStringLiteral("Utf16BE");
    case BoardFile::Encoding::ShiftJis: return QStringLiteral("ShiftJis");
    case BoardFile::Encoding::EucJp: return QStringLiteral("EucJp");
    case BoardFile::Encoding::Iso2022Jp: return QStringLiteral("Iso2022Jp");
    case BoardFile::Encoding::Utf16LEBare: return QStringLiteral("Utf16LEBare");
    case BoardFile::Encoding::Utf16BEBare: return QStringLiteral("Utf16BEBare");
    }
    return QString();
}

struct Tally
{
    int notes = 0;
    int right = 0;
    int told = 0;   // wrong, but the window says so
    int silent = 0; // wrong, and nothing said
};

/// The same text, the characters Japanese converters write two ways counted as one.
bool SameText(const QString &a, const QString &b)
{
    return CharsetConverter::FoldTwins(a) == CharsetConverter::FoldTwins(b);
}

void Print(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
}

QString Percent(int part, int whole)
{
    return whole ? QString::number(100.0 * part / whole, 'f', 1) + QStringLiteral(" %") : QStringLiteral("–");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: bench_heldout FOLDER [RESULTS]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QFile index(folder + QStringLiteral("/index.tsv"));
    if (!index.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "no index.tsv in %s\n", argv[1]);
        return 2;
    }
    // The kinds of the first sets in this order; those of other sets as they come.
    QStringList kinds = {QStringLiteral("word"), QStringLiteral("halfwidth"), QStringLiteral("sentence"),
                         QStringLiteral("memo"), QStringLiteral("long"),      QStringLiteral("extension")};
    const qsizetype knownKinds = kinds.size();
    QStringList encodings;
    QMap<QString, QMap<QString, Tally>> tallies;
    QStringList misses;
    QMap<QString, Tally> edited, editedKnown;
    QStringList editedMisses;
    QFile results(argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString());
    if (argc == 3 && !results.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 2;
    }
    QTextStream in(&index);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(u'\t');
        if (fields.size() != 5)
            continue;
        const QString &file = fields[0], &label = fields[1], &expected = fields[2], &kind = fields[3];
        const QString text = QString(fields[4]).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        QFile note(folder + u'/' + file);
        if (!note.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = note.readAll();
        const BoardFile::Content content = BoardFile::Decode(bytes);
        if (!encodings.contains(label))
            encodings.append(label);
        if (!kinds.contains(kind))
            kinds.append(kind);
        Tally &tally = tallies[label][kind];
        ++tally.notes;
        // The characters Japanese converters write two ways (〜 and ～) are one.
        const bool right = SameText(content.text, text) && NameOf(content.encoding) == expected && !content.lossy;
        const bool told = content.lossy || content.notText || content.doubtful;
        if (results.isOpen())
            results.write(QStringLiteral("%1\t%2\t%3\n").arg(file).arg(int(right)).arg(int(told)).toUtf8());
        if (right) {
            for (const QString &typed : {QStringLiteral("x"), QStringLiteral("済")}) {
                const QString changed = content.text + typed;
                BoardFile::Encoding used = content.encoding;
                const QByteArray saved = BoardFile::Encode(changed, content.encoding, bytes, &used);
                const BoardFile::Content fresh = BoardFile::Decode(saved);
                const BoardFile::Content known = BoardFile::Decode(saved, used);
                Tally &plain = edited[label];
                ++plain.notes;
                ++editedKnown[label].notes;
                editedKnown[label].right += known.encoding == used && SameText(known.text, changed);
                if (fresh.encoding == used && SameText(fresh.text, changed)) {
                    ++plain.right;
                    continue;
                }
                const bool freshTold = fresh.lossy || fresh.notText || fresh.doubtful;
                ++(freshTold ? plain.told : plain.silent);
                editedMisses.append(QStringLiteral("| %1 | %2 | %3 as %4, %5 |")
                                        .arg(label, changed.left(24).replace(u'\n', u'⏎'),
                                             fresh.text.left(24).replace(u'\n', u'⏎'), NameOf(fresh.encoding),
                                             freshTold ? QStringLiteral("told") : QStringLiteral("silent")));
            }
        }
        // UTF-16 whose bytes are all printable ASCII: the same file as an ASCII note.
        const bool asciiBytes = std::all_of(bytes.begin(), bytes.end(), [](char b) { return b >= 0x20 && b < 0x7F; });
        if (right) {
            ++tally.right;
            if (content.doubtful)
                misses.append(QStringLiteral("| %1 | %2 | %3 | right, told as a doubt |")
                                  .arg(label, kind, text.left(24).replace(u'\n', u'⏎')));
            continue;
        }
        ++(told ? tally.told : tally.silent);
        // A close call: the window asks, offering this reading beside the one shown.
        const bool offered = content.otherReading && NameOf(*content.otherReading) == expected;
        misses.append(QStringLiteral("| %1 | %2 | %3 | %4 as %5%6")
                          .arg(label, kind, text.left(24).replace(u'\n', u'⏎'),
                               content.text.left(24).replace(u'\n', u'⏎'), NameOf(content.encoding),
                               offered    ? QStringLiteral(", asked, the right reading offered")
                                   : told ? QStringLiteral(", told")
                                          : QStringLiteral(", silent"))
                      + (asciiBytes ? QStringLiteral(" (ASCII bytes)") : QString()) + QStringLiteral(" |"));
    }

    // Kinds of the first sets that this set does not have are left out.
    for (qsizetype k = knownKinds - 1; k >= 0; --k) {
        bool any = false;
        for (const QString &label : encodings)
            any = any || tallies[label].value(kinds[k]).notes > 0;
        if (!any)
            kinds.removeAt(k);
    }
    Print(
        QStringLiteral("| encoding | %1 | all | wrong, told | wrong, silent |").arg(kinds.join(QStringLiteral(" | "))));
    Print(QStringLiteral("|---|%1---:|---:|---:|").arg(QStringLiteral("---:|").repeated(kinds.size())));
    Tally total;
    for (const QString &label : encodings) {
        QStringList cells;
        Tally all;
        for (const QString &kind : kinds) {
            const Tally t = tallies[label].value(kind);
            cells.append(t.notes ? QStringLiteral("%1 (%2)").arg(Percent(t.right, t.notes)).arg(t.notes)
                                 : QStringLiteral("–"));
            all.notes += t.notes;
            all.right += t.right;
            all.told += t.told;
            all.silent += t.silent;
        }
        total.notes += all.notes;
        total.right += all.right;
        total.told += all.told;
        total.silent += all.silent;
        Print(QStringLiteral("| %1 | %2 | %3 (%4) | %5 | %6 |")
                  .arg(label, cells.join(QStringLiteral(" | ")), Percent(all.right, all.notes))
                  .arg(all.notes)
                  .arg(all.told)
                  .arg(all.silent));
    }
    Print(QStringLiteral("| all |%1 %2 (%3) | %4 | %5 |")
              .arg(QStringLiteral(" |").repeated(kinds.size()), Percent(total.right, total.notes))
              .arg(total.notes)
              .arg(total.told)
              .arg(total.silent));
    Print(QString());
    Print(QStringLiteral("| encoding | kind | note | read as |"));
    Print(QStringLiteral("|---|---|---|---|"));
    for (const QString &miss : misses)
        Print(miss);

    Print(QString());
    Print(QStringLiteral("Edited and saved, read again at a fresh start:"));
    Print(QString());
    Print(QStringLiteral(
        "| encoding | saves | right, bytes alone | wrong, told | wrong, silent | right, encoding known |"));
    Print(QStringLiteral("|---|---:|---:|---:|---:|---:|"));
    Tally editedTotal, knownTotal;
    for (const QString &label : encodings) {
        const Tally t = edited.value(label), k = editedKnown.value(label);
        Print(QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |")
                  .arg(label)
                  .arg(t.notes)
                  .arg(Percent(t.right, t.notes))
                  .arg(t.told)
                  .arg(t.silent)
                  .arg(Percent(k.right, k.notes)));
        editedTotal.notes += t.notes;
        editedTotal.right += t.right;
        editedTotal.told += t.told;
        editedTotal.silent += t.silent;
        knownTotal.notes += k.notes;
        knownTotal.right += k.right;
    }
    Print(QStringLiteral("| all | %1 | %2 | %3 | %4 | %5 |")
              .arg(editedTotal.notes)
              .arg(Percent(editedTotal.right, editedTotal.notes))
              .arg(editedTotal.told)
              .arg(editedTotal.silent)
              .arg(Percent(knownTotal.right, knownTotal.notes)));
    Print(QString());
    Print(QStringLiteral("| encoding | saved | read as |"));
    Print(QStringLiteral("|---|---|---|"));
    for (const QString &miss : editedMisses)
        Print(miss);
    return 0;
}
