#include "board/BoardWatcher.h"

#include "board/BoardFile.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include <utility>

namespace {
// Long enough that an editor's write, rename and clean-up are mostly seen as
// one; a half-written note shown for a moment is followed by the whole one.
constexpr int kSettleMs = 100;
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
    rewatch();
}

void BoardWatcher::rewatch()
{
    // A file replaced or removed drops out of the watch; the new one is taken up.
    const QString file = QDir::current().absoluteFilePath(BoardFile::FileName());
    if (QFileInfo(file).isFile() && !m_watcher->files().contains(file))
        m_watcher->addPath(file);
}
