#pragma once

#include "note/BoardFile.h"
#include "note/Utf8Scan.h"

#include <QByteArrayView>

#include <optional>

/// Which encoding a note is in when its bytes carry no byte-order mark and are
/// not valid UTF-8: UTF-8 with a few broken sequences, Shift_JIS (CP932),
/// EUC-JP or UTF-16 without its mark, chosen by which of them reads the bytes
/// without errors and, when more than one does, by how likely each reading is
/// as Japanese text. Bytes that Shift_JIS or EUC-JP read whole are one of
/// those two: UTF-16 without a mark shows nothing in such bytes that they
/// cannot explain.
namespace EncodingDetector {

struct Reading
{
    BoardFile::Encoding encoding = BoardFile::Encoding::Utf8;
    QString text;          // as read, line breaks untouched
    qsizetype errors = 0;  // sequences shown as U+FFFD, and control characters
    bool notText = false;  // no candidate explains the bytes
    bool doubtful = false; // another reading came close
    // When in doubt: the encoding of the reading that came close.
    std::optional<BoardFile::Encoding> runnerUp;
};

/// `utf8` is the caller's pass over the bytes as UTF-8.
Reading Read(QByteArrayView bytes, const Utf8Scan &utf8);

/// Valid UTF-8 made of two-byte sequences alone (accented Latin letters and
/// symbols, no kana or kanji) is as often Shift_JIS or EUC-JP: the likeliest
/// reading as a note, or nothing when that is UTF-8 beyond doubt.
std::optional<Reading> ReadNarrowUtf8(QByteArrayView bytes);

/// Plain ASCII bytes that are as well a word or two of UTF-16 without its
/// mark: the UTF-16 reading is Japanese text and the ASCII one no plain text
/// (",oir" is 漬物 in UTF-16LE; "su", a word, stays beyond doubt). Such notes
/// stay ASCII, as a save in UTF-16 would change an ASCII file; the window
/// tells the doubt. Only notes of at most a few words are looked at.
bool AsciiMayBeUtf16(QByteArrayView bytes);

/// Errors in more than one character of four, and more than a few: what a
/// reading of bytes that are no text looks like.
bool TooManyErrors(qsizetype errors, qsizetype characters);

/// Characters that text files do not hold: C0 controls other than tab, line
/// breaks and form feed, DEL and the C1 controls.
qsizetype ControlCount(QStringView text);

} // namespace EncodingDetector
