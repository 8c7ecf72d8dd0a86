#pragma once

#include <QByteArray>
#include <QString>

/// The note file "board.txt" in the current directory: read whole, written
/// whole and atomically, in the encoding it was read in when that can hold it.
namespace BoardFile {

/// How the note's bytes are written: UTF-8 without or with a byte-order mark,
/// UTF-16 with its byte-order mark, Shift_JIS as Japanese Windows writes it
/// (CP932), EUC-JP.
enum class Encoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, ShiftJis, EucJp };

struct Content
{
    QString text;        // line breaks as "\n"; what the memo shows
    Encoding encoding = Encoding::Utf8; // what a save writes by default
    bool lossy = false;   // part of the bytes could not be shown (replaced, cut at a NUL, not text)
    bool notText = false; // a NUL in a file without a UTF-16 byte-order mark, or bytes no encoding explains
};

/// The file's name, relative to the current directory.
QString FileName();

/// True when anything is there: a file, a directory, anything.
bool Exists();

/// Reads the note. Throws NoteriaError naming "board.txt" when it cannot be
/// read (a directory, a FIFO, no permission), or the memo-size error when it is
/// larger than MaxBytes (refused without reading it).
Content Load();

/// Writes `text` ("\n" line breaks, written as CR LF; nothing added at the end)
/// through a temporary file renamed over the old one: on any failure the old
/// file is left as it was and NoteriaError naming "board.txt" is thrown.
/// Written in `encoding` when it can hold the text, otherwise as UTF-8 (see
/// Encode()). Returns the encoding written.
Encoding Save(const QString &text, Encoding encoding);

/// Deletes the file; a failure is ignored.
void Delete();

constexpr qint64 MaxBytes = 16 * 1024 * 1024;

// The pure steps, for tests and fuzzing.

/// Recognises the encoding (a byte-order mark; else valid UTF-8; else UTF-8
/// with a few broken sequences, Shift_JIS or EUC-JP as a detector finds),
/// decodes, and turns CR LF, lone CR and lone LF into "\n". Without a UTF-16
/// byte-order mark the text ends at the first NUL byte.
Content Decode(const QByteArray &bytes);

/// "\n" to CR LF and the text to bytes in `encoding`; when that encoding cannot
/// hold the text, UTF-8 (without a byte-order mark, unless `encoding` is
/// Utf8Bom). `used` receives the encoding written: Decode() gives back the same
/// text and that encoding.
QByteArray Encode(const QString &text, Encoding encoding, Encoding *used = nullptr);

/// As Encode(), for a note read from `loaded`: characters that Shift_JIS or
/// EUC-JP can write two ways (the NEC and IBM codes of CP932) keep the code
/// they had there.
QByteArray Encode(const QString &text, Encoding encoding, const QByteArray &loaded, Encoding *used = nullptr);

} // namespace BoardFile
