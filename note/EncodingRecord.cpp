#include "note/EncodingRecord.h"

#include "platform/StateFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <utility>

namespace {

const QByteArray kHeader = QByteArrayLiteral("Noteria encodings 1");
// Far more than kEntries lines take: a larger file is no record.
constexpr qint64 kMaximumSize = 16 * 1024;

using BoardFile::Encoding;

// The names in the file; they stay as they are whatever the enum becomes.
constexpr std::array<std::pair<Encoding, const char *>, 9> kNames{{
    {Encoding::Utf8, "utf-8"},
    {Encoding::Utf8Bom, "utf-8-bom"},
    {Encoding::Utf16LE, "utf-16le"},
    {Encoding::Utf16BE, "utf-16be"},
    {Encoding::ShiftJis, "shift_jis"},
    {Encoding::EucJp, "euc-jp"},
    {Encoding::Iso2022Jp, "iso-2022-jp"},
    {Encoding::Utf16LEBare, "utf-16le-bare"},
    {Encoding::Utf16BEBare, "utf-16be-bare"},
}};

QByteArray nameOf(Encoding encoding)
{
    for (const auto &[known, name] : kNames)
        if (known == encoding)
            return name;
    return {};
}

std::optional<Encoding> encodingNamed(const QByteArray &name)
{
    for (const auto &[known, knownName] : kNames)
        if (name == knownName)
            return known;
    return std::nullopt;
}

// An identity, not a seal: the worst a made-up collision could do is show a
// note in another encoding, its bytes untouched. SHA-1 hashes 8 MB several
// times faster here than Qt's SHA-256, which has no hardware help.
constexpr auto kHash = QCryptographicHash::Sha1;
constexpr qsizetype kHashHexSize = 40;

QByteArray hashOf(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, kHash).toHex();
}

} // namespace

EncodingRecord::EncodingRecord()
    : EncodingRecord(defaultPath())
{}

EncodingRecord::EncodingRecord(QString path)
    : m_path(std::move(path))
{}

QString EncodingRecord::defaultPath()
{
    return StateFolder::Path() + QStringLiteral("/encodings");
}

QList<EncodingRecord::Entry> EncodingRecord::read() const
{
    QList<Entry> entries;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaximumSize)
        return entries;
    const QList<QByteArray> lines = file.read(kMaximumSize + 1).split('\n');
    if (lines.isEmpty() || lines.first() != kHeader)
        return entries;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // "<size> <hash in hex> <encoding>"; a line that is not is skipped.
        const QList<QByteArray> fields = lines[i].split(' ');
        if (fields.size() != 3)
            continue;
        bool ok = false;
        const qint64 size = fields[0].toLongLong(&ok);
        const std::optional<Encoding> encoding = encodingNamed(fields[2]);
        const bool hex = fields[1].size() == kHashHexSize && std::all_of(fields[1].begin(), fields[1].end(), [](char c) {
                             return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                         });
        if (ok && size >= 0 && hex && encoding)
            entries.append({size, fields[1], *encoding});
    }
    return entries;
}

std::optional<BoardFile::Encoding> EncodingRecord::find(QByteArrayView bytes) const
{
    const QList<Entry> entries = read();
    QByteArray hash;
    // The newest entry for the bytes wins.
    for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry) {
        if (entry->size != bytes.size())
            continue;
        if (hash.isEmpty())
            hash = hashOf(bytes);
        if (entry->hash == hash)
            return entry->encoding;
    }
    return std::nullopt;
}

bool EncodingRecord::remember(QByteArrayView bytes, BoardFile::Encoding encoding) const
{
    const QByteArray hash = hashOf(bytes);
    QList<Entry> entries = read();
    entries.removeIf([&](const Entry &entry) { return entry.size == bytes.size() && entry.hash == hash; });
    entries.append({bytes.size(), hash, encoding});
    if (entries.size() > kEntries)
        entries.remove(0, entries.size() - kEntries);

    QByteArray out = kHeader + '\n';
    for (const Entry &entry : std::as_const(entries))
        out += QByteArray::number(entry.size) + ' ' + entry.hash + ' ' + nameOf(entry.encoding) + '\n';
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return false;
    QSaveFile file(m_path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size() && file.commit();
}
