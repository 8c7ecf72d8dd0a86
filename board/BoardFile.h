#pragma once

#include <QByteArray>
#include <QString>

/// The note file "board.txt" in the current directory: read whole, written
/// whole and atomically, in the encoding it was read in when that can hold it.
namespace BoardFile {

enum class Encoding { Utf8, ShiftJis };

struct Content
{
    QString text;        // line breaks as "\n", cut at the first NUL of the file
    Encoding encoding = Encoding::Utf8;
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
/// Shift_JIS is kept when `encoding` is Shift_JIS and the text fits it;
/// otherwise the file is written as UTF-8. Returns the encoding written.
Encoding Save(const QString &text, Encoding encoding);

/// Deletes the file; a failure is ignored.
void Delete();

constexpr qint64 MaxBytes = 16 * 1024 * 1024;

// The pure steps, for tests and fuzzing.

/// Cuts at the first NUL, decodes (UTF-8; Shift_JIS when the bytes are not
/// UTF-8 but are Shift_JIS; otherwise UTF-8 with replacement characters) and
/// turns CR LF, lone CR and lone LF into "\n".
Content Decode(const QByteArray &bytes);

/// "\n" to CR LF and the text to bytes; `used` receives the encoding chosen.
QByteArray Encode(const QString &text, Encoding encoding, Encoding *used = nullptr);

} // namespace BoardFile
