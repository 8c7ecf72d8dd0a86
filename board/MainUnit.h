#pragma once

#include "board/BoardNote.h"
#include "board/DraftFile.h"
#include "board/WindowOuterSize.h"
#include "platform/DateTimeText.h"
#include "settings/Settings.h"

#include <QChar>
#include <QMainWindow>

#include <optional>

class BoardMemo;
class BoardWatcher;
class QAction;
class SessionEndRequest;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QTimer;
class QToolButton;

/// The board window: shows the note read-only, counts down to closing itself,
/// and switches to an edit mode to change the note. It owns every setting for
/// the whole run (the fields inherited from Settings).
class TMainForm : public QMainWindow, public Settings
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // Components, named as in the window's design.
    QWidget *PanelBtn = nullptr;
    QWidget *PanelTool = nullptr;
    QMenuBar *MainMenu1 = nullptr;
    BoardMemo *MainMemo = nullptr;
    QFrame *Bevel1 = nullptr;
    QFrame *Bevel2 = nullptr;
    QFrame *BevelTop = nullptr;
    QWidget *PanelBtnR = nullptr;
    QWidget *PanelBtnL = nullptr;
    QToolButton *ExitBtn = nullptr;
    QToolButton *HelpBtn = nullptr;
    QToolButton *EditBtn = nullptr;
    QToolButton *SetBtn = nullptr;
    QToolButton *DiaryBtn = nullptr;
    QWidget *PanelToolR = nullptr;
    QWidget *PanelToolL = nullptr;
    QToolButton *SaveBtn = nullptr;
    QToolButton *CancelBtn = nullptr;
    QToolButton *TrashBtn = nullptr;
    QToolButton *InsertDateBtn = nullptr;
    QToolButton *InsertTimeBtn = nullptr;
    QMenu *BoardMenu = nullptr;
    QAction *BoardSave = nullptr;
    QTimer *Timer1 = nullptr;
    QAction *BoardCancel = nullptr;
    QAction *N1 = nullptr;
    QAction *BoardDelete = nullptr;
    QMenu *EditMenu = nullptr;
    QAction *EditDate = nullptr;
    QAction *EditTime = nullptr;
    QMenu *HelpMenu = nullptr;
    QAction *HelpHelp = nullptr;
    QAction *TimerMsg = nullptr;
    QLabel *PanelNoFile = nullptr;

    // The one-character codes of the window's design.
    static constexpr QChar kDisplayMode{u'M'};      // SetBoardMode
    static constexpr QChar kEditMode{u'E'};         // SetBoardMode
    static constexpr QChar kBoardLoaded{u'0'};      // LoadBoard: a note was loaded
    static constexpr QChar kNoBoardFile{u'1'};      // LoadBoard: no board file
    static constexpr QChar kCloseAfterNote{u'L'};   // StartAutoClose: a note was loaded
    static constexpr QChar kCloseWithoutNote{u'S'}; // StartAutoClose: no note
    static constexpr QChar kCountdownRunning{u'0'}; // CountdownStopped
    static constexpr QChar kCountdownStopped{u'1'}; // CountdownStopped

    // Run-time state besides the settings.
    TDateTime CloseTime = 0;  // the countdown's deadline, date and time
    QChar CountdownStopped;   // kCountdownStopped once the countdown has been stopped
    QString DiaryPath;        // the companion diary program
    Settings SettingsAtStart; // as loaded and defaulted; a save writes what differs

    // Event handlers.
    void FormCreate();
    void FormShow();
    void FormCloseQuery(bool &CanClose);
    void ExitBtnClick();
    void EditBtnClick();
    void SetBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void TrashBtnClick();
    void TimerMsgClick();
    void Timer1Timer();
    /// Returns true when the key was used up (Enter switching to edit mode).
    bool MainMemoKeyDown(int key);
    void InsertDateBtnClick();
    void InsertTimeBtnClick();
    void HelpBtnClick();
    void DiaryBtnClick();

    // Operations.
    void SetBoardMode(QChar mode);   // kDisplayMode, kEditMode
    QChar LoadBoard();               // kBoardLoaded, kNoBoardFile
    void StartAutoClose(QChar kind); // kCloseAfterNote, kCloseWithoutNote
    void FindDiaryProgram();
    void LoadSettings();
    void FillDefaultSettings();
    void ApplyWindowSettings();
    void SaveSettings();

    /// Sizes as the user sees them: frame included where the window system
    /// draws one.
    static QSize minimumOuterSize();
    QSize outerSize() const { return m_outer.get(); }
    void setOuterSize(const QSize &size) { m_outer.set(size); }
    /// True while the window shows the stored size cut down to fit the
    /// screen, and nobody has resized it since: that size is for showing only.
    bool showsStoredSizeCut() const { return m_outer.showsStoredSizeCut(); }

    bool isEditMode() const;

    /// A close asked for by the system (log-out, shutdown, a terminal's
    /// Ctrl+C): open menus, dialogs and boxes end as if cancelled, and the
    /// window closes with the settings saved, without the question of edit
    /// mode; edited text is kept as a draft.
    void closeFromSystem();
    /// True once a close from the system has come; before the window shows
    /// (the start's questions are open), the window is then never shown.
    bool isClosingFromSystem() const { return m_closingFromSystem; }

    /// The close question of edit mode; true when the user lets the window close.
    bool confirmCloseInEditMode();
    /// Keeps the edited text in a draft file when nobody can be asked about
    /// it: only in edit mode, and only text the user changed.
    void keepDraft();
    /// The same, from a process that is ending through exit() while the
    /// window is still open: Qt ends so when the connection to the display
    /// breaks (the X server or the Wayland compositor went with the session).
    /// The input method is gone with it and is not asked.
    void keepDraftAtExit();
    /// The session ends: in edit mode asks the close question when the
    /// session manager allows it (No cancels the log-out), else keeps a
    /// draft. The close that ends the session then asks nothing more.
    void commitSessionData(SessionEndRequest &request);
    /// Opens edit mode with the text of a draft; board.txt stays as it is
    /// until the user saves, and the draft until the text is saved or
    /// discarded.
    void restoreDraft(const DraftFile::Found &draft);
    /// The note on the disk behind the memo.
    BoardNote &note() { return m_note; }

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createComponents();
    void createMenu();
    void connectHandlers();
    void centreOnScreen();
    void showMenus(bool shown);
    void startWatchingBoard();
    void followBoardFile(bool written);
    void tellOfLosses();
    void adoptFrame();
    bool settledAtSessionEnd() const;

    bool m_shown = false;
    bool m_closingFromSystem = false;
    BoardNote m_note;
    WindowOuterSize m_outer;
    // The text the end of the session already dealt with (the user let it
    // go, or it went to a draft): a close with this text asks nothing.
    std::optional<QString> m_textSettledAtSessionEnd;
    BoardWatcher *m_watcher = nullptr;
    // CloseTime on the monotonic clock: the deadline the countdown keeps.
    qint64 m_closeDeadlineMs = 0;
};

/// The one board window of the run.
extern TMainForm *MainForm;
