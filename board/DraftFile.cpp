#include "board/DraftFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace DraftFile {

namespace {

const QByteArray kHeader = QByteArrayLiteral("Noteria draft 1\n");
// Far past any note the window takes (8 MiB): a larger file is not a draft.
constexpr qint64 kMaximumSize = 64 * 1024 * 1024;

QString stateHome()
{
    // Only an absolute path counts; anything else means the default.
    const QString configured = QFile::decodeName(qgetenv("XDG_STATE_HOME"));
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return configured;
    return QDir::homePath() + QStringLiteral("/.local/state");
}

void appendField(QByteArray &out, const char *name, const QByteArray &value)
{
    out += name;
    out += ' ';
    out += QByteArray::number(value.size());
    out += '\n';
    out += value;
    out += '\n';
}

/// Reads "<name> <size>\n<size bytes>\n" at `at`, moving it past the field.
std::optional<QByteArray> takeField(const QByteArray &in, qsizetype &at, const QByteArray &name)
{
    const QByteArray prefix = name + ' ';
    if (!in.mid(at).startsWith(prefix))
        return std::nullopt;
    const qsizetype end = in.indexOf('\n', at);
    if (end < 0)
        return std::nullopt;
    const QByteArray number = in.mid(at + prefix.size(), end - at - prefix.size());
    bool ok = false;
    const qlonglong size = number.toLongLong(&ok);
    // Digits only: no sign, no blanks, no leading zeros but "0" itself.
    if (!ok || size < 0 || number.isEmpty() || number != QByteArray::number(size))
        return std::nullopt;
    const qsizetype valueAt = end + 1;
    if (size > in.size() - valueAt - 1 || in.at(valueAt + size) != '\n')
        return std::nullopt;
    at = valueAt + size + 1;
    return in.mid(valueAt, size);
}

std::optional<QString> strictUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString slotName(const QString &folder, int slot)
{
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha256);
    const QString stem = QString::fromLatin1(hash.left(16).toHex());
    return slot == 0 ? stem + QStringLiteral(".draft") : QStringLiteral("%1-%2.draft").arg(stem).arg(slot + 1);
}

} // namespace

QString directory()
{
    return stateHome() + QStringLiteral("/mivaro/Noteria/drafts");
}

QString currentFolder()
{
    const QString canonical = QFileInfo(QDir::currentPath()).canonicalFilePath();
    return canonical.isEmpty() ? QDir::currentPath() : canonical;
}

QString path(const QString &folder, int slot)
{
    return directory() + QLatin1Char('/') + slotName(folder, slot);
}

QByteArray encode(const Content &content)
{
    QByteArray out = kHeader;
    appendField(out, "folder", QFile::encodeName(content.folder));
    appendField(out, "text", content.text.toUtf8());
    return out;
}

std::optional<Content> decode(const QByteArray &bytes)
{
    if (!bytes.startsWith(kHeader))
        return std::nullopt;
    qsizetype at = kHeader.size();
    const auto folder = takeField(bytes, at, "folder");
    if (!folder)
        return std::nullopt;
    const auto text = takeField(bytes, at, "text");
    if (!text || at != bytes.size())
        return std::nullopt;
    const auto decoded = strictUtf8(*text);
    if (!decoded || folder->isEmpty())
        return std::nullopt;
    return Content{QFile::decodeName(*folder), *decoded};
}

Found read(const QString &path, const QString &folder)
{
    Found found;
    found.path = path;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return found;
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        found.status = Found::Unreadable;
        found.error = info.isDir() ? QStringLiteral("ファイルではなくフォルダーです。") : file.errorString();
        return found;
    }
    const QByteArray bytes = file.read(kMaximumSize + 1);
    if (file.error() != QFileDevice::NoError) {
        found.status = Found::Unreadable;
        found.error = file.errorString();
        return found;
    }
    const auto content = bytes.size() > kMaximumSize ? std::nullopt : decode(bytes);
    if (!content) {
        found.status = Found::Damaged;
        return found;
    }
    found.content = *content;
    found.status = content->folder == folder ? Found::Draft : Found::OtherFolder;
    return found;
}

Found findFor(const QString &folder)
{
    // The first slot is taken whenever any is: one look when there is none.
    if (!QFileInfo::exists(path(folder, 0)))
        return {};
    Found reported;
    for (int slot = 0; slot < kSlots; ++slot) {
        Found found = read(path(folder, slot), folder);
        if (found.status == Found::Draft)
            return found;
        if ((found.status == Found::Unreadable || found.status == Found::Damaged) && reported.status == Found::None)
            reported = found;
    }
    return reported;
}

std::optional<QString> write(const QString &folder, const QString &text, const QString &preferredPath, QString *error)
{
    QString target = preferredPath;
    for (int slot = 0; target.isEmpty() && slot < kSlots; ++slot) {
        const QString candidate = path(folder, slot);
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            target = candidate;
    }
    if (target.isEmpty()) {
        if (error)
            *error = QStringLiteral("下書きの置き場所がすべて使われています。");
        return std::nullopt;
    }
    // The note may be private: only its owner reads the drafts.
    QDir().mkpath(directory());
    QFile::setPermissions(directory(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QSaveFile file(target);
    if (file.open(QIODevice::WriteOnly)) {
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        file.write(encode({folder, text}));
        if (file.commit())
            return target;
    }
    if (error)
        *error = file.errorString();
    return std::nullopt;
}

bool remove(const QString &path, const QString &folder)
{
    if (!QFile::remove(path))
        return false;
    // Later slots move down into the gap.
    int free = 0;
    while (free < kSlots && QFileInfo::exists(DraftFile::path(folder, free)))
        ++free;
    for (int slot = free + 1; slot < kSlots; ++slot) {
        const QString from = DraftFile::path(folder, slot);
        if (QFileInfo::exists(from) && QFile::rename(from, DraftFile::path(folder, free)))
            ++free;
    }
    return true;
}

} // namespace DraftFile
