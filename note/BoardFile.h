#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

/// The note file "board.txt" in the current directory: read whole, written
/// whole and atomically, in the encoding it was read in when that can hold it.
namespace BoardFile {

/// How the note's bytes are written: UTF-8 without or with a byte-order mark,
/// UTF-16 with its byte-order mark, Shift_JIS as Japanese Windows writes it
/// (CP932), EUC-JP, ISO-2022-JP, UTF-16 without a byte-order mark.
enum class Encoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, ShiftJis, EucJp, Iso2022Jp, Utf16LEBare, Utf16BEBare };

/// The encoding's name as the user knows it.
QString EncodingName(Encoding encoding);

/// Shift_JIS, EUC-JP or ISO-2022-JP: the Japanese encodings, which unlike the
/// Unicode forms lack characters.
bool IsJapaneseLegacy(Encoding encoding);

/// What a look at the file's entry tells without reading it: which file it is
/// and when it was last written. Two equal stamps mean the file has not been
/// written in between, for certain when the first one is settled.
struct Stamp
{
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0; // the entry's own change time: renames and writes set it
    // The file had last been changed long enough before this look that any
    // later write gives it another time, however coarse its file system's clock.
    bool settled = false;

    bool operator==(const Stamp &other) const
    {
        return exists == other.exists && device == other.device && inode == other.inode && size == other.size
            && modifiedNs == other.modifiedNs && changedNs == other.changedNs;
    }
};

struct Content
{
    QString text;                       // line breaks as "\n"; what the memo shows
    Encoding encoding = Encoding::Utf8; // what a save of an edited text writes
    bool lossy = false;                 // part of the bytes could not be shown (replaced, cut at a NUL, not text)
    bool notText = false;  // a NUL in a file without a UTF-16 byte-order mark, or bytes no encoding explains
    bool doubtful = false; // the bytes read as more than one encoding, and nothing told which
    QByteArray bytes;      // the bytes read: an untouched text is written back as these
    Stamp stamp;           // the file's entry when it was read
    // In doubt: the encoding of the reading that came close, which the user may choose.
    std::optional<Encoding> otherReading;
};

/// Why a note is too large for the memo.
enum class Limit { None, Bytes, Lines, LineLength };

// Chosen so that the largest note of any shape still shows and saves in a
// moment: the memo's cost grows with its lines, and the layout of one line
// with its length.
constexpr qint64 MaxBytes = 8 * 1024 * 1024;
constexpr qsizetype MaxLines = 100000;
constexpr qsizetype MaxLineLength = 50000;

/// The file's name, relative to the current directory.
QString FileName();

/// True when anything is there: a file, a directory, anything.
bool Exists();

/// The file's entry as it is now.
Stamp CurrentStamp();

/// Reads the note. Throws NoteriaError naming "board.txt" when it cannot be
/// read (a directory, a FIFO, no permission), or the memo-size error when it is
/// larger than MaxBytes (refused without reading it) or its text is beyond the
/// other limits.
Content Load();
/// As Load(), for a file this program has just written in `written`: read in
/// that encoding when its bytes read in it without an error.
Content Load(Encoding written);
/// As Load(), for bytes whose encoding may be known: `known` is asked with
/// the bytes read, and the encoding it names taken when they read in it
/// without an error.
using KnownEncoding = std::function<std::optional<Encoding>(const QByteArray &bytes)>;
Content Load(const KnownEncoding &known);

/// The bytes a save of `text` writes over a note read as `loaded`: the bytes
/// that were read when `text` is the text they were read as, otherwise the
/// text encoded in the encoding they were read in.
QByteArray BytesToSave(const QString &text, const Content &loaded, Encoding *used = nullptr);

/// Writes BytesToSave(text, loaded) through a temporary file renamed over the
/// old one: on any failure the old file is left as it was and NoteriaError
/// naming "board.txt" is thrown; a note the memo could not show again is
/// refused with the memo-size error and nothing written. Returns the encoding
/// written. The window's save below with nothing to ask; the codec tests save
/// through it, over the note as Load() gave it.
Encoding Save(const QString &text, const Content &loaded);
/// The characters of `text` that `encoding` has no code for, the first
/// `most` of them, each once.
QString CharactersNotHeld(const QString &text, Encoding encoding, qsizetype most = 3);

/// Asked before a save writes another encoding than the note's own, with the
/// characters that make it and the encoding it would write; false: nothing is
/// written.
using AllowSwitch = std::function<bool(const QString &characters, Encoding to)>;
/// As Save(text, loaded), but asks `allow` first when the text cannot be
/// written in the note's encoding, and `mayReplace` immediately before the
/// rename, after the new bytes are encoded, checked and on the disk. Either
/// saying no leaves the file as it is and returns nothing.
std::optional<Encoding> Save(const QString &text, const Content &loaded, const AllowSwitch &allow,
                             const std::function<bool()> &mayReplace);

/// What the file holds at one moment, as far as overwriting it is concerned.
struct Snapshot
{
    enum Kind { Absent, Unreadable, Bytes } kind = Absent;
    QByteArray bytes; // Bytes only
    Stamp stamp;      // taken before the bytes were read

    /// The same content; the stamps may differ.
    bool operator==(const Snapshot &other) const { return kind == other.kind && bytes == other.bytes; }
};
/// Reads the file now; anything that Load would refuse is Unreadable.
Snapshot TakeSnapshot();
/// True when the file still holds what `snapshot` saw. A look at the entry
/// alone answers when its stamp is settled and unchanged (a few microseconds,
/// whatever the size); otherwise the bytes are read and compared.
bool StillAs(const Snapshot &snapshot);

/// Deletes the file; nothing there is no error. Throws NoteriaError naming
/// "board.txt" and the reason when something is there and stays.
void Delete();
/// As Delete(), with `mayDelete` asked immediately before the file is
/// removed; false leaves it. Returns whether it was removed (or absent).
bool Delete(const std::function<bool()> &mayDelete);

/// The first limit `text`, saved or read as `byteCount` bytes, goes past.
Limit ExceededLimit(const QString &text, qint64 byteCount);

// The pure steps Load and Save are made of; the fuzz harnesses and the codec
// tests drive them without a file.

/// Recognises the encoding (a byte-order mark; else valid UTF-8; else UTF-8
/// with a few broken sequences, Shift_JIS or EUC-JP as a detector finds),
/// decodes, and turns CR LF, lone CR and lone LF into "\n". Without a UTF-16
/// byte-order mark the text ends at the first NUL byte.
Content Decode(const QByteArray &bytes);
/// As Decode(), taking `preferred` when the bytes read in it without an error.
Content Decode(const QByteArray &bytes, Encoding preferred);

/// "\n" to CR LF and the text to bytes in `encoding`; characters Japanese
/// converters write two ways take the code the encoding has. When that
/// encoding cannot hold the text, UTF-8 (without a byte-order mark, unless
/// `encoding` is Utf8Bom). `used` receives the encoding written: the bytes read
/// in it give back the same text (twins aside).
QByteArray Encode(const QString &text, Encoding encoding, Encoding *used = nullptr);

/// As Encode(), for a note read from `loaded`: characters that Shift_JIS or
/// EUC-JP can write two ways (the NEC and IBM codes of CP932) keep the code
/// they had there.
QByteArray Encode(const QString &text, Encoding encoding, const QByteArray &loaded, Encoding *used = nullptr);

} // namespace BoardFile
