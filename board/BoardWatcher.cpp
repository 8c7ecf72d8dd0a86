#include "board/BoardWatcher.h"

#include "platform/ChangeNotices.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include <utility>

namespace {
// Long enough that an editor's write, rename and clean-up are mostly seen as
// one; a half-written note shown for a moment is followed by the whole one.
constexpr int kSettleMs = 100;
// Where nothing tells of changes: one stat() a second, soon enough for a note.
constexpr int kLookMs = 1000;

bool SameFile(const BoardFile::Stamp &a, const BoardFile::Stamp &b)
{
    return a.exists == b.exists && a.device == b.device && a.inode == b.inode;
}

bool WholeSeconds(const BoardFile::Stamp &stamp)
{
    return stamp.modifiedNs % 1'000'000'000 == 0 && stamp.changedNs % 1'000'000'000 == 0;
}
} // namespace

BoardWatcher::BoardWatcher(QObject *parent)
    : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        rewatch();
        emit changed(std::exchange(m_written, false));
    });
    m_look.setInterval(kLookMs);
    connect(&m_look, &QTimer::timeout, this, [this] { look(); });
}

bool BoardWatcher::MayHaveChanged(const BoardFile::Stamp &last, const BoardFile::Stamp &now)
{
    if (!(now == last))
        return true;
    return now.exists && !now.settled && WholeSeconds(now);
}

void BoardWatcher::start()
{
    if (m_watcher)
        return;
    m_watcher = new QFileSystemWatcher(this);
    // The folder tells of a file created, removed or renamed over board.txt;
    // the file itself of writes in place.
    m_watcher->addPath(QDir::currentPath());
    // Not restarted by later events: a folder that never rests (a log
    // written into it) still lets the note be looked at.
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (!m_settle.isActive())
            m_settle.start();
    });
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        m_written = true;
        if (!m_settle.isActive())
            m_settle.start();
    });
    m_lastLook = BoardFile::CurrentStamp();
    rewatch();
    setLooking(true);
}

bool BoardWatcher::changesTold() const
{
    return ChangeNotices::ToldFor(QDir::currentPath())
        && (m_targetFolder.isEmpty() || ChangeNotices::ToldFor(m_targetFolder));
}

void BoardWatcher::setLooking(bool looking)
{
    m_wantsLooks = looking;
    if (!m_watcher)
        return;
    // What changed while nobody looked is told at the next look.
    if (looking && !changesTold())
        m_look.start();
    else
        m_look.stop();
}

void BoardWatcher::look()
{
    const BoardFile::Stamp now = BoardFile::CurrentStamp();
    if (!MayHaveChanged(m_lastLook, now))
        return;
    // The same entry, written within the second: only the bytes can tell.
    if (now == m_lastLook)
        m_written = true;
    m_lastLook = now;
    if (!m_settle.isActive())
        m_settle.start();
}

void BoardWatcher::rewatch()
{
    // The system watches a file, not a name: a file replaced by a rename
    // while something keeps it (a second link, a reader holding it open), or
    // the target of a link made anew, is no longer the one at the path.
    const QString file = QDir::current().absoluteFilePath(BoardFile::FileName());
    const BoardFile::Stamp now = BoardFile::CurrentStamp();
    m_lastLook = now;

    // A symbolic link's target is made, removed and replaced in its own
    // folder: that folder tells of it.
    const QFileInfo info(file);
    const QString targetFolder = info.isSymLink() ? QFileInfo(info.symLinkTarget()).absolutePath() : QString();
    if (targetFolder != m_targetFolder) {
        if (!m_targetFolder.isEmpty() && m_targetFolder != QDir::currentPath())
            m_watcher->removePath(m_targetFolder);
        m_targetFolder = targetFolder;
        if (!m_targetFolder.isEmpty() && m_targetFolder != QDir::currentPath())
            m_watcher->addPath(m_targetFolder);
        setLooking(m_wantsLooks);
    }

    const bool watched = m_watcher->files().contains(file);
    if (watched && SameFile(now, m_watched))
        return;
    if (watched)
        m_watcher->removePath(file);
    m_watched = {};
    if (info.isFile() && m_watcher->addPath(file))
        m_watched = now;
}
