#pragma once

#include "note/BoardFile.h"

#include <QObject>
#include <QTimer>

class QFileSystemWatcher;

/// Tells when "board.txt" in the current folder may have changed: written in
/// place, replaced by a rename (as editors save), created or removed by any
/// program. A burst of changes is told once, after it has settled. The system
/// tells of changes on local file systems; where it cannot (NFS, SMB, FUSE),
/// the path is looked at once a second as well.
class BoardWatcher : public QObject
{
    Q_OBJECT
public:
    explicit BoardWatcher(QObject *parent = nullptr);

    /// Starts watching the file and the current folder.
    void start();

    /// Whether the path may be looked at every second, where the file
    /// system tells nothing of changes: in display mode only.
    void setLooking(bool looking);
    /// Whether it is looked at every second now.
    bool isLooking() const { return m_look.isActive(); }

    /// Whether a look that found `now` where the last found `last` must
    /// read the file: its entry changed, or it changed within the file
    /// system clock's reach of the look and the clock keeps only whole
    /// seconds, so that a write of the same size in the same second leaves
    /// the same entry.
    static bool MayHaveChanged(const BoardFile::Stamp &last, const BoardFile::Stamp &now);

signals:
    /// `written` is true when the file itself was written, so that a
    /// look at its entry alone cannot be trusted to show the change.
    void changed(bool written);

private:
    void rewatch();
    void look();
    /// Whether every folder the note lives in tells of changes.
    bool changesTold() const;

    QFileSystemWatcher *m_watcher = nullptr;
    QTimer m_settle;
    QTimer m_look;
    bool m_wantsLooks = false;
    bool m_written = false;
    // The file under the system's watch, and the path's entry at the last look.
    BoardFile::Stamp m_watched;
    BoardFile::Stamp m_lastLook;
    // The folder of a symbolic link's target, watched beside the current one.
    QString m_targetFolder;
};
