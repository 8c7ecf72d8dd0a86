// Display and edit modes, and the memo that shows the note (BoardNote).
#include "board/MainUnit.h"

#include "board/BoardMemo.h"
#include "board/BoardWatcher.h"
#include "board/MemoText.h"
#include "note/BoardFile.h"
#include "platform/ColorText.h"
#include "platform/Composition.h"
#include "platform/NoteriaError.h"
#include "platform/Prompter.h"
#include "settings/SettingDefaults.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace {

/// The colour a stored colour text names, or `fallback` when it names none.
TColor colorOr(const QString &text, TColor fallback)
{
    TColor color = fallback;
    return ColorText::TryStringToColor(text, color) ? color : fallback;
}

} // namespace

void TMainForm::showMenus(bool shown)
{
    const QList<QAction *> menus{BoardMenu->menuAction(), EditMenu->menuAction(), HelpMenu->menuAction()};
    for (QAction *menu : menus)
        menu->setVisible(shown);
    // A hidden menu would still claim its access key and so shadow the
    // button with the same letter (Alt+E, Alt+H): it leaves the bar entirely.
    const bool inBar = MainMenu1->actions().contains(menus.first());
    if (shown && !inBar)
        MainMenu1->insertActions(TimerMsg, menus);
    else if (!shown && inBar) {
        for (QAction *menu : menus)
            MainMenu1->removeAction(menu);
    }
}

void TMainForm::SetBoardMode(QChar mode)
{
    if (mode == kDisplayMode) {
        showMenus(false);
        if (SystemSet.startsWith(QLatin1Char('F')) || CountdownStopped == kCountdownStopped) {
            TimerMsg->setVisible(false);
            // Hidden, it would still claim Alt+T from the time button.
            MainMenu1->removeAction(TimerMsg);
            BevelTop->hide();
        }
        PanelTool->hide();
        PanelBtn->show();
        MainMemo->setColor(colorOr(BackColor, SettingDefaults::Color(&Settings::BackColor)));
        MainMemo->setFontColor(colorOr(FontColor, SettingDefaults::Color(&Settings::FontColor)));
        MainMemo->setReadOnly(true);
        if (m_watcher)
            m_watcher->setLooking(true);
        // Display mode takes neither Tab nor Enter: Enter opens edit mode.
        MainMemo->setTabChangesFocus(true);
        MainMemo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // Esc and Enter act through the memo; a menu bar left in keyboard
        // mode by a menu closed with Esc would otherwise keep them.
        MainMemo->setFocus();
    } else if (mode == kEditMode) {
        showMenus(true);
        BevelTop->show();
        PanelTool->show();
        PanelBtn->hide();
        MainMemo->setColor(clWindow);
        MainMemo->setFontColor(clWindowText);
        MainMemo->setReadOnly(false);
        // The file is looked at again when the save or the delete needs it.
        if (m_watcher)
            m_watcher->setLooking(false);
        MainMemo->setTabChangesFocus(false);
    }
}

QChar TMainForm::LoadBoard()
{
    bool loaded = false;
    try {
        loaded = m_note.load();
    } catch (const NoteriaError &) {
        MainMemo->clear();
        PanelNoFile->hide();
        throw;
    }
    if (!loaded) {
        MainMemo->clear();
        PanelNoFile->show();
        PanelNoFile->raise();
        return kNoBoardFile;
    }
    PanelNoFile->hide();
    // The text just saved is not laid out again.
    if (m_note.text() != MemoText::Text(MainMemo))
        MemoText::SetText(MainMemo, m_note.text());
    tellOfLosses();
    return kBoardLoaded;
}

void TMainForm::startWatchingBoard()
{
    m_watcher = new BoardWatcher(this);
    connect(m_watcher, &BoardWatcher::changed, this, [this](bool written) { followBoardFile(written); });
    m_watcher->start();
    // Edit mode may have come first: the path is looked at in display mode only.
    m_watcher->setLooking(!isEditMode());
    // A change between the load and the start of the watch is not missed.
    followBoardFile(false);
}

void TMainForm::followBoardFile(bool written)
{
    // In edit mode the user's text stays; the save asks.
    if (isEditMode() || !m_note.follow(written))
        return;
    MemoText::SetText(MainMemo, m_note.text());
    PanelNoFile->hide();
}

void TMainForm::tellOfLosses()
{
    if (m_note.tellOfLosses())
        MemoText::SetText(MainMemo, m_note.text());
}

void TMainForm::EditBtnClick()
{
    TimerMsgClick();
    // The editor starts from the file as it is now, when the window can show it.
    const std::optional<QString> toldBefore = m_note.unshowable();
    if (m_watcher)
        followBoardFile(false);
    const bool tellAgain = m_note.unshowable() && m_note.unshowable() == toldBefore;
    PanelNoFile->hide();
    SetBoardMode(kEditMode);
    if (!BoardFile::Exists())
        TrashBtn->setEnabled(false);
    MainMemo->setFocus();
    // The memo holds an older note than the file: said again, in edit mode.
    if (tellAgain)
        Prompts::ShowException(*m_note.unshowable());
    // A note that came in while the window showed it is told of here.
    tellOfLosses();
}

void TMainForm::SaveBtnClick()
{
    Composition::SettleComposition(MainMemo, CompositionEnd::Commit);
    if (MainMemo->document()->isEmpty()) {
        Prompts::MessageBox(QStringLiteral("何も入力がない場合は、保存できません。\n"
                                           "内容を全部削除したい場合は、「掲示板を削除」ボタンを使用して下さい。"),
                            QStringLiteral("掲示板設置条件不適合"), Prompts::MB_ICONWARNING);
        return;
    }
    // A failed save throws before the mode changes: the text stays in the editor.
    if (!m_note.save(MemoText::Text(MainMemo)))
        return;
    SetBoardMode(kDisplayMode);
    LoadBoard();
}

void TMainForm::CancelBtnClick()
{
    Composition::SettleComposition(MainMemo, CompositionEnd::Drop);
    m_note.settleDraft();
    SetBoardMode(kDisplayMode);
    LoadBoard();
}

void TMainForm::TrashBtnClick()
{
    Composition::SettleComposition(MainMemo, CompositionEnd::Commit);
    if (!m_note.remove())
        return;
    MainMemo->clear();
    TrashBtn->setEnabled(false);
}
