#include "board/BoardFile.h"

#include "platform/NoteriaError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace BoardFile {

Content LoadPreferring(std::optional<Encoding> preferred);

namespace {

NoteriaError OpenError(const QString &reason)
{
    return NoteriaError(QStringLiteral("%1 を開けません。%2").arg(FileName(), reason));
}

NoteriaError SaveError(const QString &reason)
{
    return NoteriaError(QStringLiteral("%1 に保存できません。%2").arg(FileName(), reason));
}

/// What the memo holds at most, in words for the user.
QString LimitText(Limit limit)
{
    switch (limit) {
    case Limit::Lines:
        return QStringLiteral("%1 行まで").arg(MaxLines);
    case Limit::LineLength:
        return QStringLiteral("1 行 %1 文字まで").arg(MaxLineLength);
    case Limit::Bytes:
    case Limit::None:
        break;
    }
    return QStringLiteral("%1 MB まで").arg(MaxBytes / (1024 * 1024));
}

QString LimitReason(Limit limit)
{
    switch (limit) {
    case Limit::Lines:
        return QStringLiteral("行が多すぎて");
    case Limit::LineLength:
        return QStringLiteral("長すぎる行があって");
    case Limit::Bytes:
    case Limit::None:
        break;
    }
    return QStringLiteral("大きすぎて");
}

NoteriaError TooLargeToShow(Limit limit)
{
    return NoteriaError(QStringLiteral("%1 は%2表示できません（%3）").arg(FileName(), LimitReason(limit), LimitText(limit)));
}

NoteriaError TooLargeToSave(Limit limit)
{
    return NoteriaError(
        QStringLiteral("メモが%1 %2 に保存できません（%3）").arg(LimitReason(limit), FileName(), LimitText(limit)));
}

QString NotRegularReason(const QFileInfo &info)
{
    return info.isDir() ? QStringLiteral("同じ名前のフォルダーがあります")
                        : QStringLiteral("通常のファイルではありません");
}

/// The characters the memo starts a new line (a block of its own) at.
bool IsBlockBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1;
}

Stamp StampOf(const QFileInfo &info)
{
    Stamp stamp;
    stamp.exists = info.exists() || info.isSymLink();
    if (stamp.exists) {
        stamp.size = info.size();
        stamp.modified = info.lastModified();
        stamp.metadataChanged = info.metadataChangeTime();
    }
    return stamp;
}

} // namespace

QString FileName()
{
    return QStringLiteral("board.txt");
}

bool Exists()
{
    const QFileInfo info(FileName());
    // A symbolic link that points nowhere is still something in the way.
    return info.exists() || info.isSymLink();
}

Stamp CurrentStamp()
{
    return StampOf(QFileInfo(FileName()));
}

Limit ExceededLimit(const QString &text, qint64 byteCount)
{
    if (byteCount > MaxBytes)
        return Limit::Bytes;
    qsizetype lines = 1;
    qsizetype lineStart = 0;
    const qsizetype size = text.size();
    const QChar *chars = text.constData();
    // A line's length is counted in characters: a pair of surrogates is one.
    qsizetype lowSurrogates = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (chars[i].isLowSurrogate() && i > 0 && chars[i - 1].isHighSurrogate())
            ++lowSurrogates;
        if (!IsBlockBreak(chars[i]))
            continue;
        if (++lines > MaxLines)
            return Limit::Lines;
        if (i - lineStart - lowSurrogates > MaxLineLength)
            return Limit::LineLength;
        lineStart = i + 1;
        lowSurrogates = 0;
    }
    return size - lineStart - lowSurrogates > MaxLineLength ? Limit::LineLength : Limit::None;
}

Content Load()
{
    return LoadPreferring(std::nullopt);
}

Content Load(Encoding written)
{
    return LoadPreferring(written);
}

Content LoadPreferring(std::optional<Encoding> preferred)
{
    const QFileInfo info(FileName());
    const Stamp stamp = StampOf(info);
    // Checked before opening: opening a FIFO for reading would wait for a writer.
    if (!info.isFile())
        throw OpenError(info.exists() ? NotRegularReason(info)
                                      : QStringLiteral("ファイルが見つかりません"));
    if (info.size() > MaxBytes)
        throw TooLargeToShow(Limit::Bytes);

    QFile file(FileName());
    if (!file.open(QIODevice::ReadOnly))
        throw OpenError(file.errorString());
    // Bounded: a file that has grown since the check is refused, not read whole.
    QByteArray bytes = file.read(MaxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw NoteriaError(QStringLiteral("%1 を読み込めません。%2").arg(FileName(), file.errorString()));
    Content content = preferred ? Decode(bytes, *preferred) : Decode(bytes);
    if (const Limit limit = ExceededLimit(content.text, bytes.size()); limit != Limit::None)
        throw TooLargeToShow(limit);
    content.bytes = std::move(bytes);
    content.stamp = stamp;
    return content;
}

QByteArray BytesToSave(const QString &text, const Content &loaded, Encoding *used)
{
    if (text == loaded.text && !loaded.bytes.isEmpty()) {
        if (used)
            *used = loaded.encoding;
        return loaded.bytes;
    }
    // Characters Shift_JIS can write two ways keep the code they were read in.
    return Encode(text, loaded.encoding, loaded.bytes, used);
}

Encoding Save(const QString &text, const Content &loaded)
{
    return *Save(text, loaded, AllowSwitch());
}

std::optional<Encoding> Save(const QString &text, const Content &loaded, const AllowSwitch &allow)
{
    const QFileInfo info(FileName());
    // QSaveFile would rename its temporary file over a FIFO or a device.
    if (info.exists() && !info.isFile())
        throw SaveError(NotRegularReason(info));

    Encoding used = Encoding::Utf8;
    const QByteArray bytes = BytesToSave(text, loaded, &used);
    // Only Japanese encodings lack characters; the Unicode forms change only their mark.
    const bool japanese = loaded.encoding == Encoding::ShiftJis || loaded.encoding == Encoding::EucJp
        || loaded.encoding == Encoding::Iso2022Jp;
    if (allow && japanese && used != loaded.encoding && !allow(CharactersNotHeld(text, loaded.encoding), used))
        return std::nullopt;
    // Nothing is written that the memo could not show again.
    if (const Limit limit = ExceededLimit(text, bytes.size()); limit != Limit::None)
        throw TooLargeToSave(limit);

    QSaveFile file(FileName());
    // Never write in place: a failure must leave the old note whole.
    file.setDirectWriteFallback(false);
    // Unbuffered: a short write (a full disk) shows in write()'s count; Qt's
    // buffered flush can take a partly written buffer for success.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw SaveError(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw SaveError(reason);
    }
    if (!file.commit())
        throw SaveError(file.errorString());
    return used;
}

Encoding Save(const QString &text, Encoding encoding)
{
    Content loaded;
    loaded.encoding = encoding;
    return Save(text, loaded);
}

Snapshot TakeSnapshot()
{
    Snapshot snapshot;
    if (!Exists())
        return snapshot;
    snapshot.kind = Snapshot::Unreadable;
    const QFileInfo info(FileName());
    if (!info.isFile() || info.size() > MaxBytes)
        return snapshot;
    QFile file(FileName());
    if (!file.open(QIODevice::ReadOnly))
        return snapshot;
    QByteArray bytes = file.read(MaxBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > MaxBytes)
        return snapshot;
    snapshot.kind = Snapshot::Bytes;
    snapshot.bytes = std::move(bytes);
    return snapshot;
}

void Delete()
{
    if (!Exists())
        return;
    QFile file(FileName());
    if (file.remove())
        return;
    const QFileInfo info(FileName());
    const QString reason = info.isDir() ? NotRegularReason(info) : file.errorString();
    throw NoteriaError(QStringLiteral("%1 を削除できません。%2").arg(FileName(), reason));
}

} // namespace BoardFile
