#include "board/BoardFile.h"

#include "platform/NoteriaError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace BoardFile {

namespace {

NoteriaError OpenError(const QString &reason)
{
    return NoteriaError(QStringLiteral("%1 を開けません。%2").arg(FileName(), reason));
}

NoteriaError SaveError(const QString &reason)
{
    return NoteriaError(QStringLiteral("%1 に保存できません。%2").arg(FileName(), reason));
}

NoteriaError TooLargeError()
{
    return NoteriaError(QStringLiteral("%1 は大きすぎて表示できません（%2 MB まで）")
                            .arg(FileName())
                            .arg(MaxBytes / (1024 * 1024)));
}

QString NotRegularReason(const QFileInfo &info)
{
    return info.isDir() ? QStringLiteral("同じ名前のフォルダーがあります")
                        : QStringLiteral("通常のファイルではありません");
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

Content Load()
{
    const QFileInfo info(FileName());
    // Checked before opening: opening a FIFO for reading would wait for a writer.
    if (!info.isFile())
        throw OpenError(info.exists() ? NotRegularReason(info)
                                      : QStringLiteral("ファイルが見つかりません"));
    if (info.size() > MaxBytes)
        throw TooLargeError();

    QFile file(FileName());
    if (!file.open(QIODevice::ReadOnly))
        throw OpenError(file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw NoteriaError(QStringLiteral("%1 を読み込めません。%2").arg(FileName(), file.errorString()));
    if (bytes.size() > MaxBytes) // grown since the check
        throw TooLargeError();
    return Decode(bytes);
}

Encoding Save(const QString &text, Encoding encoding)
{
    const QFileInfo info(FileName());
    // QSaveFile would rename its temporary file over a FIFO or a device.
    if (info.exists() && !info.isFile())
        throw SaveError(NotRegularReason(info));

    Encoding used = Encoding::Utf8;
    const QByteArray bytes = Encode(text, encoding, &used);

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

void Delete()
{
    QFile::remove(FileName());
}

} // namespace BoardFile
