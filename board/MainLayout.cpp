// The board window's components: their tree, places, captions, hints, glyphs
// and the menu bar, as the window is created.
#include "board/MainUnit.h"

#include "Version.h"
#include "board/BoardMemo.h"
#include "board/BoardMenuBar.h"
#include "board/SpeedButton.h"
#include "board/TopLineBevel.h"
#include "platform/Fonts.h"
#include "platform/LazyIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

/// A bar without a bevel, its children placed by hand.
QWidget *makePanel(const QString &name, QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    return panel;
}

TopLineBevel *makeBevel(const QString &name, QWidget *parent)
{
    auto *bevel = new TopLineBevel(parent);
    bevel->setObjectName(name);
    return bevel;
}

QToolButton *makeSpeedButton(const QString &name, QWidget *parent, const QRect &geometry, const QString &caption,
                             const QString &hint, const QString &glyph, bool hasDisabledGlyph, int glyphSize = 16)
{
    auto *button = new SpeedButton(parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setText(caption);
    button->setToolTip(hint);
    button->setIcon(Icons::LazyIcon(QStringLiteral(":/%1.svg").arg(glyph),
                                    hasDisabledGlyph ? QStringLiteral(":/%1-disabled.svg").arg(glyph) : QString()));
    button->setIconSize(QSize(glyphSize, glyphSize));
    return button;
}

QAction *makeAction(const QString &name, const QString &caption, QObject *parent)
{
    auto *action = new QAction(caption, parent);
    action->setObjectName(name);
    return action;
}

QMenu *makeMenu(const QString &name, const QString &caption, QWidget *parent)
{
    auto *menu = new QMenu(caption, parent);
    menu->setObjectName(name);
    return menu;
}

} // namespace

void TMainForm::createComponents()
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("ノテリア   Ver ") + QLatin1StringView(Noteria::kVersion));
    setFont(Fonts::DesignFont(12));

    // The client area below the menu bar; "window" children live here.
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);
    auto *column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    BevelTop = makeBevel(QStringLiteral("BevelTop"), client);
    // Hidden with the countdown, the line leaves its strip empty: the note
    // stays where it is.
    QSizePolicy keepsItsPlace = BevelTop->sizePolicy();
    keepsItsPlace.setRetainSizeWhenHidden(true);
    BevelTop->setSizePolicy(keepsItsPlace);

    PanelBtn = makePanel(QStringLiteral("PanelBtn"), client);
    PanelBtn->setFixedHeight(32);
    Bevel1 = makeBevel(QStringLiteral("Bevel1"), PanelBtn);
    PanelBtnR = makePanel(QStringLiteral("PanelBtnR"), PanelBtn);
    PanelBtnR->setFixedWidth(304);
    ExitBtn = makeSpeedButton(QStringLiteral("ExitBtn"), PanelBtnR, {203, 3, 100, 25}, QStringLiteral("閉じる(&X)"),
                              QStringLiteral("掲示板を閉じます。（[ESC]キーでも可能）"), QStringLiteral("exit"), false);
    EditBtn = makeSpeedButton(QStringLiteral("EditBtn"), PanelBtnR, {103, 3, 100, 25}, QStringLiteral("内容編集(&E)"),
                              QStringLiteral("掲示板の内容を編集します。（[Return]キーでも可能）"),
                              QStringLiteral("edit"), true);
    SetBtn = makeSpeedButton(QStringLiteral("SetBtn"), PanelBtnR, {3, 3, 100, 25}, QStringLiteral("設定(&S)"),
                             QStringLiteral("掲示板表示などの各種設定を行います。"), QStringLiteral("settings"), true);
    PanelBtnL = makePanel(QStringLiteral("PanelBtnL"), PanelBtn);
    HelpBtn = makeSpeedButton(QStringLiteral("HelpBtn"), PanelBtnL, {3, 3, 100, 25}, QStringLiteral("ヘルプ(&H)"),
                              QStringLiteral("ヘルプとバージョン情報を表示します。"), QStringLiteral("help"), false,
                              18);
    DiaryBtn = makeSpeedButton(QStringLiteral("DiaryBtn"), PanelBtnL, {103, 3, 100, 25},
                               QStringLiteral("日記を書く(&F)"), QStringLiteral("「Tsuzurin」を起動します。"),
                               QStringLiteral("diary"), false);

    PanelTool = makePanel(QStringLiteral("PanelTool"), client);
    PanelTool->setFixedHeight(32);
    PanelTool->hide();
    Bevel2 = makeBevel(QStringLiteral("Bevel2"), PanelTool);
    PanelToolR = makePanel(QStringLiteral("PanelToolR"), PanelTool);
    PanelToolR->setFixedWidth(157);
    InsertDateBtn = makeSpeedButton(QStringLiteral("InsertDateBtn"), PanelToolR, {5, 3, 75, 25},
                                    QStringLiteral("日付(&D)"), QStringLiteral("現在の日付を挿入します。"),
                                    QStringLiteral("date"), true);
    InsertTimeBtn = makeSpeedButton(QStringLiteral("InsertTimeBtn"), PanelToolR, {80, 3, 75, 25},
                                    QStringLiteral("時間(&T)"), QStringLiteral("現在の時刻を挿入します。"),
                                    QStringLiteral("time"), true);
    PanelToolL = makePanel(QStringLiteral("PanelToolL"), PanelTool);
    SaveBtn = makeSpeedButton(
        QStringLiteral("SaveBtn"), PanelToolL, {3, 3, 115, 25}, QStringLiteral("保存して終了(&S)"),
        QStringLiteral("編集内容を保存して、掲示板表示画面へ戻ります。"), QStringLiteral("save"), true);
    CancelBtn = makeSpeedButton(
        QStringLiteral("CancelBtn"), PanelToolL, {118, 3, 115, 25}, QStringLiteral("破棄して終了(&C)"),
        QStringLiteral("編集内容を保存せずに、掲示板表示画面へ戻ります。"), QStringLiteral("cancel"), true);
    TrashBtn = makeSpeedButton(QStringLiteral("TrashBtn"), PanelToolL, {233, 3, 115, 25},
                               QStringLiteral("掲示板を削除(&X)"), QStringLiteral("掲示板の内容を全て削除します。"),
                               QStringLiteral("trash"), true);

    // Each bar: its line on top, the left group filling, the right group flush right.
    for (auto [bar, bevel, left, right] :
         {std::tuple{PanelBtn, Bevel1, PanelBtnL, PanelBtnR}, std::tuple{PanelTool, Bevel2, PanelToolL, PanelToolR}}) {
        auto *rows = new QVBoxLayout(bar);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        rows->addWidget(bevel);
        auto *groups = new QHBoxLayout;
        groups->setSpacing(0);
        groups->addWidget(left, 1);
        groups->addWidget(right);
        rows->addLayout(groups);
    }

    MainMemo = new BoardMemo(client);
    MainMemo->setObjectName(QStringLiteral("MainMemo"));
    MainMemo->setAccessibleName(QStringLiteral("掲示板メッセージ"));
    MainMemo->setFrameShape(QFrame::NoFrame);
    MainMemo->setColor(clBtnFace);
    MainMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MainMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MainMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    MainMemo->setTabChangesFocus(true);
    MainMemo->installEventFilter(this);

    column->addWidget(BevelTop);
    column->addWidget(MainMemo, 1);
    column->addWidget(PanelTool);
    column->addWidget(PanelBtn);

    // Lies over the memo near its top-left corner and keeps its size.
    PanelNoFile = new QLabel(QStringLiteral("表示するメッセージはありません。"), client);
    PanelNoFile->setObjectName(QStringLiteral("PanelNoFile"));
    PanelNoFile->setGeometry(24, 24, 265, 41);
    PanelNoFile->setFont(Fonts::DesignFont(16));
    PanelNoFile->setAlignment(Qt::AlignCenter);
    PanelNoFile->setFrameStyle(QFrame::Box | QFrame::Raised);
    PanelNoFile->setLineWidth(1);
    PanelNoFile->setMidLineWidth(0);
    PanelNoFile->setAutoFillBackground(true);
    PanelNoFile->setBackgroundRole(QPalette::Window);
    PanelNoFile->raise();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    // A coarse timer may tick a little before a whole second; the tick at the
    // deadline would then see a few milliseconds left and close a second late.
    Timer1->setTimerType(Qt::PreciseTimer);

    createMenu();
}

void TMainForm::createMenu()
{
    MainMenu1 = new BoardMenuBar(this);
    setMenuBar(MainMenu1);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // The countdown lives in the window's own bar, never in a desktop-wide one.
    MainMenu1->setNativeMenuBar(false);

    BoardMenu = makeMenu(QStringLiteral("BoardMenu"), QStringLiteral("掲示板(&B)"), this);
    BoardSave = makeAction(QStringLiteral("BoardSave"), QStringLiteral("編集内容を保存(&S)"), this);
    BoardSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    BoardCancel = makeAction(QStringLiteral("BoardCancel"), QStringLiteral("編集内容を破棄(&C)"), this);
    // The design's caption "-" only marks the separator; a style would draw
    // a separator's text beside its line.
    N1 = makeAction(QStringLiteral("N1"), QString(), this);
    N1->setSeparator(true);
    BoardDelete = makeAction(QStringLiteral("BoardDelete"), QStringLiteral("掲示板内容を削除(&X)"), this);
    BoardMenu->addActions({BoardSave, BoardCancel, N1, BoardDelete});

    EditMenu = makeMenu(QStringLiteral("EditMenu"), QStringLiteral("編集支援(&E)"), this);
    EditDate = makeAction(QStringLiteral("EditDate"), QStringLiteral("日付挿入(&D)"), this);
    EditDate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    EditTime = makeAction(QStringLiteral("EditTime"), QStringLiteral("時刻挿入(&T)"), this);
    EditTime->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    EditMenu->addActions({EditDate, EditTime});

    HelpMenu = makeMenu(QStringLiteral("HelpMenu"), QStringLiteral("ヘルプ(&H)"), this);
    HelpHelp = makeAction(QStringLiteral("HelpHelp"), QStringLiteral("ヘルプ／バージョン情報(&H)"), this);
    HelpMenu->addAction(HelpHelp);

    TimerMsg = makeAction(QStringLiteral("TimerMsg"), QStringLiteral("[TimerMessage]"), this);

    // The three menus belong to edit mode: they enter the bar with it
    // (showMenus), so the bar is laid out for the countdown alone at start.
    MainMenu1->addAction(TimerMsg);
    // The shortcuts of the entries act while their menus are hidden too; the
    // handlers decide by mode (see connectHandlers).
    addActions({BoardSave, EditDate, EditTime});
}
