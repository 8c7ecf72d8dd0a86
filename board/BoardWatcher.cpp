#include "board/BoardWatcher.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include <utility>

namespace {
// Long enough that an editor's write, rename and clean-up are mostly seen as
// one; a half-written note shown for a moment is followed by the whole one.
constexpr int kSettleMs = 100;
// One stat() a second: nothing to notice, and soon enough for a note.
constexpr int kLookMs = 1000;

bool SameFile(const BoardFile::Stamp &a, const BoardFile::Stamp &b)
{
    return a.exists == b.exists && a.device == b.device && a.inode == b.inode;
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
    m_look.start();
}

void BoardWatcher::setLooking(bool looking)
{
    if (!m_watcher || looking == m_look.isActive())
        return;
    if (looking) {
        // What changed while nobody looked is told at the next look.
        m_look.start();
    } else {
        m_look.stop();
    }
}

void BoardWatcher::look()
{
    const BoardFile::Stamp now = BoardFile::CurrentStamp();
    if (now == m_lastLook)
        return;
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
    const bool watched = m_watcher->files().contains(file);
    if (watched && SameFile(now, m_watched))
        return;
    if (watched)
        m_watcher->removePath(file);
    m_watched = {};
    if (QFileInfo(file).isFile() && m_watcher->addPath(file))
        m_watched = now;
}
