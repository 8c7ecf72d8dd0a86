// Display and edit modes, and the note file behind them.
#include "board/MainUnit.h"

#include "board/BoardFile.h"
#include "board/BoardMemo.h"
#include "platform/ColorText.h"
#include "platform/Composition.h"
#include "platform/Prompter.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QMenu>
#include <QToolButton>

namespace {

/// The colour a stored colour text names, or `fallback` when it names none.
TColor colorOr(const QString &text, TColor fallback)
{
    TColor color = fallback;
    return TryStringToColor(text, color) ? color : fallback;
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
    if (mode == QLatin1Char('M')) {
        showMenus(false);
        if (SystemSet.startsWith(QLatin1Char('F')) || CountdownStopped == QLatin1Char('1')) {
            TimerMsg->setVisible(false);
            BevelTop->hide();
        }
        PanelTool->hide();
        PanelBtn->show();
        MainMemo->setColor(colorOr(BackColor, clBtnFace));
        MainMemo->setFontColor(colorOr(FontColor, clWindowText));
        MainMemo->setReadOnly(true);
        // Display mode takes neither Tab nor Enter: Enter opens edit mode.
        MainMemo->setTabChangesFocus(true);
        MainMemo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    } else if (mode == QLatin1Char('E')) {
        showMenus(true);
        BevelTop->show();
        PanelTool->show();
        PanelBtn->hide();
        MainMemo->setColor(clWindow);
        MainMemo->setFontColor(clWindowText);
        MainMemo->setReadOnly(false);
        MainMemo->setTabChangesFocus(false);
    }
}

QChar TMainForm::LoadBoard()
{
    if (!BoardFile::Exists()) {
        MainMemo->clear();
        PanelNoFile->show();
        PanelNoFile->raise();
        return QLatin1Char('1');
    }
    PanelNoFile->hide();
    MainMemo->clear();
    const BoardFile::Content content = BoardFile::Load();
    MainMemo->setPlainText(content.text);
    m_boardEncoding = content.encoding;
    return QLatin1Char('0');
}

void TMainForm::EditBtnClick()
{
    TimerMsgClick();
    PanelNoFile->hide();
    SetBoardMode(QLatin1Char('E'));
    if (!BoardFile::Exists())
        TrashBtn->setEnabled(false);
    MainMemo->setFocus();
}

void TMainForm::SaveBtnClick()
{
    settleComposition(MainMemo, CompositionEnd::Commit);
    if (MainMemo->document()->isEmpty()) {
        MessageBox(QStringLiteral("何も入力がない場合は、保存できません。\n"
                                  "内容を全部削除したい場合は、「掲示板を削除」ボタンを使用して下さい。"),
                   QStringLiteral("掲示板設置条件不適合"), MB_ICONWARNING);
        return;
    }
    // A failed save throws before the mode changes: the text stays in the editor.
    m_boardEncoding = BoardFile::Save(MainMemo->toPlainText(), m_boardEncoding);
    SetBoardMode(QLatin1Char('M'));
    LoadBoard();
}

void TMainForm::CancelBtnClick()
{
    settleComposition(MainMemo, CompositionEnd::Drop);
    SetBoardMode(QLatin1Char('M'));
    LoadBoard();
}

void TMainForm::TrashBtnClick()
{
    settleComposition(MainMemo, CompositionEnd::Commit);
    const int answer = MessageBox(QStringLiteral("掲示板メッセージを全て削除してよろしいですか？"),
                                  QStringLiteral("掲示板撤去確認"),
                                  MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    if (answer != IDYES)
        return;
    MainMemo->clear();
    BoardFile::Delete();
    TrashBtn->setEnabled(false);
}
