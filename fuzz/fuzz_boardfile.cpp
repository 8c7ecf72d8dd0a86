// The note file's decoding and line-break normalisation on arbitrary bytes:
// what the memo receives, and what a save then a load gives back, in every
// encoding a save may be asked for.
#include "FuzzCheck.h"

#include "note/BoardFile.h"
#include "note/CharsetConverter.h"

using BoardFile::Encoding;

namespace {

QString Describe(const QString &expected, const QString &actual)
{
    return QStringLiteral("expected \"%1\", got \"%2\"").arg(Escaped(expected), Escaped(actual));
}

bool IsUtf16(Encoding encoding)
{
    return encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE || encoding == Encoding::Utf16LEBare
        || encoding == Encoding::Utf16BEBare;
}

/// The same text to the user: the characters Japanese converters write two
/// ways count as one.
bool SameText(const QString &a, const QString &b)
{
    return CharsetConverter::FoldTwins(a) == CharsetConverter::FoldTwins(b);
}

/// What Encode writes, read in the encoding it reports, is the same text,
/// whole; and saving that again, untouched, keeps every byte.
void CheckSave(const QString &text, Encoding asked, const QByteArray &loaded)
{
    Encoding used = Encoding::Utf8;
    const QByteArray saved = BoardFile::Encode(text, asked, loaded, &used);
    Require(used == asked || used == Encoding::Utf8 || used == Encoding::Utf8Bom,
            "a save writes the encoding asked for, or UTF-8");
    if (!IsUtf16(used)) {
        Require(!saved.contains('\0'), "a saved note holds no NUL");
        Require(saved.count("\r\n") == text.count(QLatin1Char('\n')), "every line break is written as CR LF");
        Require(saved.count('\r') == saved.count("\r\n") && saved.count('\n') == saved.count("\r\n"),
                "no lone CR or LF is written");
    }

    const BoardFile::Content reloaded = BoardFile::Decode(saved, used);
    Require(SameText(reloaded.text, text), "a saved note reads as the text that was saved",
            Describe(text, reloaded.text));
    Require(reloaded.encoding == used, "a saved note reads in the encoding the save reported");
    Require(!reloaded.lossy, "a saved note reads whole");

    Encoding usedAgain = Encoding::Utf8;
    const QByteArray savedAgain = BoardFile::Encode(reloaded.text, reloaded.encoding, saved, &usedAgain);
    Require(savedAgain == saved && usedAgain == used, "an untouched note is saved byte for byte as it was read");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = BytesOf(data, size);
    const BoardFile::Content loaded = BoardFile::Decode(bytes);

    Require(!loaded.text.contains(QLatin1Char('\r')), "the memo receives no CR: every line break is \"\\n\"");
    Require(!loaded.text.contains(QChar(0)), "the memo's text ends at the first NUL");
    Require(!loaded.notText || loaded.lossy, "a note that is not text is not shown whole");
    // UTF-16, marked or not, holds NUL bytes as the halves of its characters.
    if (!IsUtf16(loaded.encoding)) {
        Require(!bytes.contains('\0') || loaded.notText, "a NUL byte makes a note not text");
        // A broken ISO-2022-JP escape sequence may take the LF after it; the note then says it lost a part.
        const bool brokenEscape = loaded.encoding == Encoding::Iso2022Jp && loaded.lossy;
        if (!bytes.contains('\0') && !bytes.contains('\r') && !brokenEscape)
            Require(loaded.text.count(QLatin1Char('\n')) == bytes.count('\n'), "each LF is one line break",
                    Escaped(loaded.text));
    }

    // The loaded encoding with the loaded bytes (a save of the note as read),
    // and every other encoding a save may be asked for.
    CheckSave(loaded.text, loaded.encoding, bytes);
    for (const Encoding asked :
         {Encoding::Utf8, Encoding::Utf8Bom, Encoding::Utf16LE, Encoding::Utf16BE, Encoding::ShiftJis, Encoding::EucJp,
          Encoding::Iso2022Jp, Encoding::Utf16LEBare, Encoding::Utf16BEBare})
        CheckSave(loaded.text, asked, QByteArray());
    // An edit that adds characters with two Shift_JIS codes, keeping the loaded ones,
    // and the characters Japanese converters write two ways.
    CheckSave(QStringLiteral("纊ⅰ∵\n") + loaded.text, loaded.encoding, bytes);
    CheckSave(loaded.text + QStringLiteral("〜−‖—¢£¬"), loaded.encoding, bytes);

    // What a save writes for a note the program accepts: untouched, the very
    // bytes that were read; edited, a text that reads back as typed.
    if (bytes.size() <= BoardFile::MaxBytes
        && BoardFile::ExceededLimit(loaded.text, bytes.size()) == BoardFile::Limit::None) {
        BoardFile::Content read = loaded;
        read.bytes = bytes;
        Require(BoardFile::BytesToSave(read.text, read) == bytes, "an untouched save writes the loaded bytes");
        const QString edited = read.text + QStringLiteral("\u3042");
        Encoding used = Encoding::Utf8;
        const QByteArray saved = BoardFile::BytesToSave(edited, read, &used);
        Require(SameText(BoardFile::Decode(saved, used).text, edited), "an edited save reads back as the text typed");
        // Only a text the note's encoding cannot hold changes the encoding.
        Require(used == read.encoding || !BoardFile::CharactersNotHeld(edited, read.encoding).isEmpty()
                    || used == Encoding::Utf8Bom || used == Encoding::Utf8,
                "an edited save keeps the note's encoding");
    }
    return 0;
}
