// The note file's decoding and line-break normalisation on arbitrary bytes:
// what the memo receives, and what a save then a load gives back.
#include "FuzzCheck.h"

#include "board/BoardFile.h"

using BoardFile::Encoding;

namespace {

QString Describe(const QString &expected, const QString &actual)
{
    return QStringLiteral("expected \"%1\", got \"%2\"").arg(Escaped(expected), Escaped(actual));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = BytesOf(data, size);
    const BoardFile::Content loaded = BoardFile::Decode(bytes);

    Require(!loaded.text.contains(QLatin1Char('\r')), "the memo receives no CR: every line break is \"\\n\"");
    Require(!loaded.text.contains(QChar(0)), "the memo's text ends at the first NUL");
    if (!bytes.contains('\0') && !bytes.contains('\r'))
        Require(loaded.text.count(QLatin1Char('\n')) == bytes.count('\n'), "each LF is one line break",
                Escaped(loaded.text));

    for (const Encoding asked : {Encoding::Utf8, Encoding::ShiftJis}) {
        Encoding used = Encoding::Utf8;
        const QByteArray saved = BoardFile::Encode(loaded.text, asked, &used);
        Require(asked == Encoding::ShiftJis || used == Encoding::Utf8, "UTF-8 asked, UTF-8 written");
        Require(!saved.contains('\0'), "a saved note holds no NUL");
        Require(saved.count("\r\n") == loaded.text.count(QLatin1Char('\n')), "every line break is written as CR LF");
        Require(saved.count('\r') == saved.count("\r\n") && saved.count('\n') == saved.count("\r\n"),
                "no lone CR or LF is written");

        // What was saved reads back as the same text ...
        const BoardFile::Content reloaded = BoardFile::Decode(saved);
        Require(reloaded.text == loaded.text, "a saved note loads as the text that was saved",
                Describe(loaded.text, reloaded.text));
        // ... and saving it again, untouched, keeps every byte.
        Encoding usedAgain = Encoding::Utf8;
        const QByteArray savedAgain = BoardFile::Encode(reloaded.text, reloaded.encoding, &usedAgain);
        if (reloaded.encoding == used)
            Require(savedAgain == saved, "an untouched note is saved byte for byte as it was read");
    }

    // What a save writes for a note the program accepts: untouched, the very
    // bytes that were read; edited, a text that reads back as typed.
    if (bytes.size() <= BoardFile::MaxBytes && BoardFile::ExceededLimit(loaded.text, bytes.size()) == BoardFile::Limit::None) {
        BoardFile::Content read = loaded;
        read.bytes = bytes;
        Require(BoardFile::BytesToSave(read.text, read) == bytes, "an untouched save writes the loaded bytes");
        const QString edited = read.text + QStringLiteral("\u3042");
        Require(BoardFile::Decode(BoardFile::BytesToSave(edited, read)).text == edited,
                "an edited save reads back as the text typed");
    }
    return 0;
}
