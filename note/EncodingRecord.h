#pragma once

#include "note/BoardFile.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

/// The encodings the program knows notes to be in: those it wrote, and the
/// readings the user chose when the bytes left a doubt. Each entry names the
/// bytes by their size and SHA-1, so the same bytes are read the same way at
/// the next start, whichever folder they are in.
///
/// Kept in "encodings" in the program's state folder (StateFolder::Path()),
/// beside the drafts: the newest kEntries entries, written atomically. A
/// record that is missing, unreadable or damaged is no record; nothing is said.
class EncodingRecord
{
public:
    static constexpr qsizetype kEntries = 40;

    /// The record at its usual place.
    EncodingRecord();
    explicit EncodingRecord(QString path);

    static QString defaultPath();
    const QString &path() const { return m_path; }

    /// The encoding recorded for exactly `bytes`. They are hashed only when an
    /// entry has their size.
    std::optional<BoardFile::Encoding> find(QByteArrayView bytes) const;
    /// Records `encoding` for `bytes` as the newest entry, the oldest dropped
    /// beyond kEntries. False when the record could not be written.
    bool remember(QByteArrayView bytes, BoardFile::Encoding encoding) const;

private:
    struct Entry
    {
        qint64 size = 0;
        QByteArray hash; // SHA-1, hexadecimal
        BoardFile::Encoding encoding = BoardFile::Encoding::Utf8;
    };
    QList<Entry> read() const;

    QString m_path;
};
