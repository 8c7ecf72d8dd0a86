// The board window's life: creation, showing, closing, and the dialogs it opens.
#include "board/MainUnit.h"

#include "Version.h"
#include "about/HelpUnit.h"
#include "board/BoardMemo.h"
#include "platform/Clock.h"
#include "platform/Composition.h"
#include "platform/Guard.h"
#include "platform/LazyIcon.h"
#include "platform/Prompter.h"
#include "platform/WaylandRepaint.h"
#include "platform/WindowPlacement.h"
#include "settings/SetUnit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <memory>

TMainForm *MainForm = nullptr;

namespace {
// Long enough for the first frame to be on screen, short enough that nobody
// edits the note in between.
constexpr int kAfterFirstFrameMs = 300;
constexpr QSize kMinimumOuterSize(515, 220);
} // namespace

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
    , m_outer(*this, kMinimumOuterSize)
{
    MainForm = this;
    // Opens on the primary screen, whichever monitor lies at the top-left corner.
    if (QScreen *primary = QGuiApplication::primaryScreen())
        setScreen(primary);
    createComponents();
    connectHandlers();
    resize(kMinimumOuterSize);
    m_outer.keepMinimum();
    // Every field above exists by now, so what FormCreate loads stays loaded.
    Guard::Guarded([this] { FormCreate(); });
}

TMainForm::~TMainForm()
{
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::connectHandlers()
{
    const auto bind = [this](QToolButton *button, void (TMainForm::*handler)()) {
        connect(button, &QToolButton::clicked, this,
                [this, handler] { Guard::Guarded([=, this] { (this->*handler)(); }); });
    };
    bind(ExitBtn, &TMainForm::ExitBtnClick);
    bind(EditBtn, &TMainForm::EditBtnClick);
    bind(SetBtn, &TMainForm::SetBtnClick);
    bind(HelpBtn, &TMainForm::HelpBtnClick);
    bind(DiaryBtn, &TMainForm::DiaryBtnClick);
    bind(SaveBtn, &TMainForm::SaveBtnClick);
    bind(CancelBtn, &TMainForm::CancelBtnClick);
    bind(TrashBtn, &TMainForm::TrashBtnClick);
    bind(InsertDateBtn, &TMainForm::InsertDateBtnClick);
    bind(InsertTimeBtn, &TMainForm::InsertTimeBtnClick);

    // The menu entries act in edit mode only: their menus are hidden in display
    // mode, and so their shortcuts do nothing there.
    const auto bindEntry = [this](QAction *action, void (TMainForm::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] {
            if (isEditMode())
                Guard::Guarded([=, this] { (this->*handler)(); });
        });
    };
    bindEntry(BoardSave, &TMainForm::SaveBtnClick);
    bindEntry(BoardCancel, &TMainForm::CancelBtnClick);
    bindEntry(BoardDelete, &TMainForm::TrashBtnClick);
    bindEntry(EditDate, &TMainForm::InsertDateBtnClick);
    bindEntry(EditTime, &TMainForm::InsertTimeBtnClick);
    bindEntry(HelpHelp, &TMainForm::HelpBtnClick);

    connect(TimerMsg, &QAction::triggered, this, [this] { Guard::Guarded([this] { TimerMsgClick(); }); });
    connect(Timer1, &QTimer::timeout, this, [this] { Guard::Guarded([this] { Timer1Timer(); }); });
}

bool TMainForm::isEditMode() const
{
    return !PanelTool->isHidden();
}

void TMainForm::FormCreate()
{
    LoadSettings();
    FillDefaultSettings();
}

void TMainForm::FormShow()
{
    const TDateTime today = DateTimeText::DateToDateTime(Clock::current().now().date());
    setWindowTitle(QStringLiteral("ノテリア   Ver %1   --- ［%2］")
                       .arg(QLatin1StringView(Noteria::kVersion),
                            DateTimeText::FormatDateTimeText(QStringLiteral("yyyy'年'm'月'd'日'aaaa"), today)));
    CountdownStopped = kCountdownRunning;
    FindDiaryProgram();
    ApplyWindowSettings();
    SetBoardMode(kDisplayMode);
    StartAutoClose(LoadBoard() == kBoardLoaded ? kCloseAfterNote : kCloseWithoutNote);
}

void TMainForm::showEvent(QShowEvent *event)
{
    if (!m_shown && !event->spontaneous()) {
        m_shown = true;
        WaylandRepaint::RepaintChildrenOnWindowSystemRequest(this);
        // The frame is known now: the designed size is an outer size.
        m_outer.keepMinimum();
        m_outer.set(kMinimumOuterSize);
        // A failure in FormShow ends it there; the window is still centred and shown.
        Guard::Guarded([this] { FormShow(); });
        centreOnScreen();
        m_outer.holdUntilFramed();
        // What the first frame does not show waits until it is drawn: the icon,
        // drawn for the window manager in several sizes, and the watch on the
        // note (its first look catches a change made in between).
        QTimer::singleShot(kAfterFirstFrameMs, this, [this] {
            setWindowIcon(Icons::LazyIcon(QStringLiteral(":/noteria.svg")));
            startWatchingBoard();
        });
        // A title bar Qt draws itself (Wayland without server-side frames)
        // exists once the window is on its way to the screen.
        QTimer::singleShot(0, this, [this] { adoptFrame(); });
    }
    QMainWindow::showEvent(event);
}

void TMainForm::ExitBtnClick()
{
    close();
}

void TMainForm::FormCloseQuery(bool &CanClose)
{
    if (!isEditMode()) {
        SaveSettings();
        return;
    }
    // No one may be there to answer a close from the system, also one that
    // comes while the question is open: it goes on as the question's Yes.
    if (!m_closingFromSystem && !settledAtSessionEnd()) {
        CanClose = confirmCloseInEditMode() || m_closingFromSystem;
        // The user let the text go: so goes its draft.
        if (CanClose && !m_closingFromSystem)
            m_note.settleDraft();
    }
    // The question speaks of the note only; the settings of the run are kept.
    if (CanClose)
        SaveSettings();
}

bool TMainForm::confirmCloseInEditMode()
{
    Composition::SettleComposition(MainMemo, CompositionEnd::Commit);
    return Prompts::MessageBox(QStringLiteral("編集作業中ですが、強制終了しますか？（変更内容は破棄されます）"),
                               QStringLiteral("終了確認"), Prompts::MB_YESNO | Prompts::MB_ICONQUESTION)
        == Prompts::IDYES;
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    bool canClose = true;
    Guard::Guarded([&] { FormCloseQuery(canClose); });
    if (canClose) {
        Timer1->stop();
        event->accept();
    } else {
        event->ignore();
    }
}

void TMainForm::closeFromSystem()
{
    // Closed already; but before the first showing the start's questions
    // may be open, and the window then never shows.
    if (m_shown && !isVisible())
        return;
    m_closingFromSystem = true;
    // Each ends as if cancelled; their loops return once this handler is done.
    for (QWidget *previous = nullptr; QWidget *popup = QApplication::activePopupWidget(); previous = popup) {
        if (popup == previous)
            break;
        popup->close();
    }
    for (QWidget *previous = nullptr; QWidget *modal = QApplication::activeModalWidget(); previous = modal) {
        if (modal == previous)
            break;
        modal->close();
        if (modal->isVisible())
            modal->hide(); // a box that refuses a close (no escape button)
    }
    if (!m_shown)
        return;
    // Nobody answers now: edited text goes to a draft, offered at the next start.
    keepDraft();
    // Inside the close question this close is a no-op: the question's own
    // close goes on and sees m_closingFromSystem.
    close();
}

void TMainForm::SetBtnClick()
{
    TimerMsgClick();
    {
        // Released when the modal loop ends, also when showing fails.
        auto dialog = std::make_unique<TSetForm>(this);
        dialog->exec();
    }
    ApplyWindowSettings();
    SetBoardMode(kDisplayMode);
}

void TMainForm::HelpBtnClick()
{
    if (Timer1->isActive())
        TimerMsgClick();
    auto dialog = std::make_unique<THelpForm>(this);
    dialog->exec();
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == MainMemo && event->type() == QEvent::KeyPress) {
        bool usedUp = false;
        Guard::Guarded([&] { usedUp = MainMemoKeyDown(static_cast<QKeyEvent *>(event)->key()); });
        if (usedUp)
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TMainForm::MainMemoKeyDown(int key)
{
    if (PanelBtn->isHidden())
        return false;
    if (key == Qt::Key_Escape) {
        ExitBtnClick();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        EditBtnClick();
        return true; // no line break from the key that opened edit mode
    }
    return false;
}

QSize TMainForm::minimumOuterSize()
{
    return kMinimumOuterSize;
}

void TMainForm::resizeEvent(QResizeEvent *event)
{
    adoptFrame();
    QMainWindow::resizeEvent(event);
}

void TMainForm::moveEvent(QMoveEvent *event)
{
    adoptFrame();
    QMainWindow::moveEvent(event);
}

bool TMainForm::event(QEvent *event)
{
    // A window manager reports its frame after mapping the window, by the
    // time it activates it; no move or resize tells of it.
    if (event->type() == QEvent::WindowActivate)
        adoptFrame();
    return QMainWindow::event(event);
}

void TMainForm::adoptFrame()
{
    if (m_outer.adoptFrame())
        centreOnScreen();
}

void TMainForm::centreOnScreen()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        WindowPlacement::CentreWindow(this, screen->availableGeometry(), m_outer.frame());
}
