/*
 * Reads test files whole: any path, or the current board.txt, as empty on failure; codec fixtures,
 * fatally.
 */
#include "support/FileBytes.h"

#include <QFile>

QByteArray ReadWhole(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray ReadBoard()
{
    return ReadWhole(QStringLiteral("board.txt"));
}

QByteArray Fixture(const char *name)
{
    QFile file(QStringLiteral(NOTERIA_FIXTURES "/boardcodec/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", name);
    return file.readAll();
}
