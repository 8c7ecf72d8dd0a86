#pragma once

#include "note/BoardFile.h"

#include <QObject>
#include <QTimer>

class QFileSystemWatcher;

/// Tells when "board.txt" in the current folder may have changed: written in
/// place, replaced by a rename (as editors save), created or removed by any
/// program. A burst of changes is told once, after it has settled.
class BoardWatcher : public QObject
{
    Q_OBJECT
public:
    explicit BoardWatcher(QObject *parent = nullptr);

    /// Starts watching the file and the current folder.
    void start();

    /// Whether the path is also looked at every second: for file systems that
    /// tell nothing of changes (NFS, SMB, FUSE), and for a change the system's
    /// notices cannot see (the target of a symbolic link made anew).
    void setLooking(bool looking);

signals:
    /// `written` is true when the file itself was written, so that a
    /// look at its entry alone cannot be trusted to show the change.
    void changed(bool written);

private:
    void rewatch();
    void look();

    QFileSystemWatcher *m_watcher = nullptr;
    QTimer m_settle;
    QTimer m_look;
    bool m_written = false;
    // The file under the system's watch, and the path's entry at the last look.
    BoardFile::Stamp m_watched;
    BoardFile::Stamp m_lastLook;
};
