// What a screen reader finds: every control of the board window and of the
// settings dialog, reached through the accessibility tree of the real window,
// under its caption (access marks dropped) or the text of its label.
#include "board/MainUnit.h"
#include "settings/SetUnit.h"
#include "support/BoardWindowFixture.h"
#include "support/UnknownRow.h"

#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QHash>
#include <QMenu>
#include <QTabWidget>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

/// The named objects below `root` in the accessibility tree, by object name:
/// widgets, and the actions of menu bars and menus. An item of the menu bar
/// that opens a menu goes by the name of its menu; the menu's own popup
/// window is left out.
QHash<QString, QAccessibleInterface *> reachable(QAccessibleInterface *root)
{
    // Results are keyed by object name, so a later node with the same name replaces an earlier
    // one. Unnamed objects are walked through but not recorded.
    QHash<QString, QAccessibleInterface *> found;
    // This is a depth-first walk on an explicit stack: takeLast() pops the most recently queued
    // child, so deep trees cost no recursion.
    QList<QAccessibleInterface *> pending{root};
    while (!pending.isEmpty()) {
        QAccessibleInterface *node = pending.takeLast();
        QObject *object = node->object();
        // A menu-bar item that opens a menu is recorded under its menu's object name; for example,
        // the item opening BoardMenu is found as "BoardMenu".
        if (auto *action = qobject_cast<QAction *>(object); action && action->menu())
            object = action->menu();
        else if (qobject_cast<QMenu *>(object))
            object = nullptr;
        if (object && !object->objectName().isEmpty())
            found.insert(object->objectName(), node);
        for (int i = 0; i < node->childCount(); ++i) {
            // child() may return null, and such entries are skipped.
            if (QAccessibleInterface *child = node->child(i))
                pending.append(child);
        }
    }
    return found;
}

/// Opens the menu that holds the action named `control`, if any, as a click
/// on its item in the menu bar would: its entries are shown only then.
void openMenuHolding(QWidget *window, const QString &control)
{
    // Every menu holding the action is popped up at the window's top-left. A control that is in no
    // menu opens nothing.
    for (QMenu *menu : window->findChildren<QMenu *>()) {
        const QList<QAction *> entries = menu->actions();
        const bool holds = std::any_of(entries.begin(), entries.end(),
                                       [&](QAction *entry) { return entry->objectName() == control; });
        if (holds) {
            menu->popup(window->mapToGlobal(QPoint(0, 0)));
            // QVERIFY here returns from this helper only, so the calling test carries on past a
            // failed wait.
            QVERIFY(QTest::qWaitForWindowExposed(menu));
        }
    }
}

QString describe(QAccessibleInterface *node)
{
    // Gives the accessible name followed by the role as its integer, for failure messages.
    return u"%1 role %2"_s.arg(node->text(QAccessible::Name)).arg(int(node->role()));
}

} // namespace

// init() and cleanup() run around every data row, so each row gets its own fixture, folder and
// window, starting from the same fixed moment.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void boardWindowControls_data();
    void boardWindowControls();
    void hiddenControlsAreNotShown_data();
    void hiddenControlsAreNotShown();
    void memoReadsTheNote_data();
    void memoReadsTheNote();
    void settingsDialogFields_data();
    void settingsDialogFields();

private:
    /// The board window in display mode ('M') or, after a click on the edit
    /// button, in edit mode ('E'), with no note, the countdown shown and one
    /// tick counted, and a companion program to start.
    TMainForm &showBoard(QChar mode);

    // Holds the folder, fake clock and board window that every test function reaches through
    // folder, clock and form.
    BoardWindowFixture m_board;
};

void TestAccessibility::init()
{
    // The fixed start moment keeps the countdown caption in the table identical on every run.
    m_board.setUp(QDateTime(QDate(1999, 6, 12), QTime(8, 30)), BoardWindowFixture::JapaneseRegionalSettings);
}

void TestAccessibility::cleanup()
{
    m_board.tearDown();
}

TMainForm &TestAccessibility::showBoard(QChar mode)
{
    // SystemSet=T turns the countdown on. With no note, CloseShortTime=10 gives 10 seconds, and
    // the single tick below leaves 9, which is the "0:00:09" in the TimerMsg row.
    m_board.folder->writeSettingsFile("[General]\nSystemSet=T\nCloseShortTime=10\n");
    m_board.installCompanion();

    m_board.show();
    // The clock moves 1000 ms and the timer handler is called directly, so exactly one tick is
    // counted at a known moment.
    m_board.clock->advanceMs(1000);
    m_board.form->Timer1Timer();
    if (mode == u'E')
        m_board.form->EditBtnClick();
    else if (mode != u'M')
        QTest::qFail(UnknownRow("mode", mode).constData(), __FILE__, __LINE__);
    return *m_board.form;
}

void TestAccessibility::boardWindowControls_data()
{
    QTest::addColumn<QChar>("mode");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<bool>("enabled");

    // Plain chars keep the table compact. Each row becomes a data tag such as "display ExitBtn" or
    // "edit SaveBtn".
    const struct
    {
        char mode;
        const char *control;
        const char *name;
        QAccessible::Role role;
        bool enabled;
    } rows[] = {
        {'M', "ExitBtn", "閉じる(X)", QAccessible::Button, true},
        {'M', "EditBtn", "内容編集(E)", QAccessible::Button, true},
        {'M', "SetBtn", "設定(S)", QAccessible::Button, true},
        {'M', "HelpBtn", "ヘルプ(H)", QAccessible::Button, true},
        {'M', "DiaryBtn", "日記を書く(F)", QAccessible::Button, true},
        {'M', "MainMemo", "掲示板メッセージ", QAccessible::EditableText, true},
        {'M', "PanelNoFile", "表示するメッセージはありません。", QAccessible::StaticText, true},
        {'M', "TimerMsg", "自動終了まであと 0:00:09 秒。[停止するならここをクリック](T)", QAccessible::MenuItem, true},
        {'E', "SaveBtn", "保存して終了(S)", QAccessible::Button, true},
        {'E', "CancelBtn", "破棄して終了(C)", QAccessible::Button, true},
        // No note to delete: a screen reader says the button is unavailable.
        {'E', "TrashBtn", "掲示板を削除(X)", QAccessible::Button, false},
        {'E', "InsertDateBtn", "日付(D)", QAccessible::Button, true},
        {'E', "InsertTimeBtn", "時間(T)", QAccessible::Button, true},
        {'E', "MainMemo", "掲示板メッセージ", QAccessible::EditableText, true},
        {'E', "BoardMenu", "掲示板(B)", QAccessible::MenuItem, true},
        {'E', "BoardSave", "編集内容を保存(S)", QAccessible::MenuItem, true},
        {'E', "BoardCancel", "編集内容を破棄(C)", QAccessible::MenuItem, true},
        {'E', "BoardDelete", "掲示板内容を削除(X)", QAccessible::MenuItem, true},
        {'E', "EditMenu", "編集支援(E)", QAccessible::MenuItem, true},
        {'E', "EditDate", "日付挿入(D)", QAccessible::MenuItem, true},
        {'E', "EditTime", "時刻挿入(T)", QAccessible::MenuItem, true},
        {'E', "HelpMenu", "ヘルプ(H)", QAccessible::MenuItem, true},
        {'E', "HelpHelp", "ヘルプ／バージョン情報(H)", QAccessible::MenuItem, true},
    };
    // 'M' gives the tag prefix "display"; any other mode gives "edit".
    for (const auto &row : rows) {
        QTest::addRow("%s %s", row.mode == 'M' ? "display" : "edit", row.control)
            << QChar::fromLatin1(row.mode) << QString::fromLatin1(row.control) << QString::fromUtf8(row.name)
            << row.role << row.enabled;
    }
}

void TestAccessibility::boardWindowControls()
{
    QFETCH(QChar, mode);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    QFETCH(bool, enabled);
    TMainForm &form = showBoard(mode);
    // Menu actions are found only while their menu is open, so that menu is popped up before the
    // tree is read. For a control outside any menu this does nothing.
    openMenuHolding(&form, control);

    const auto tree = reachable(QAccessible::queryAccessibleInterface(&form));
    // Checking contains() first makes a missing control fail with its name, instead of a null node
    // being used below.
    QVERIFY2(tree.contains(control), qPrintable(control + u" is not in the window's accessibility tree"_s));
    QAccessibleInterface *node = tree.value(control);
    QCOMPARE(node->text(QAccessible::Name), name);
    QCOMPARE(node->role(), role);
    QVERIFY2(!node->state().invisible, qPrintable(describe(node)));
    // The enabled column is compared with the node's disabled flag cleared. The TrashBtn row
    // expects false because there is no note to delete.
    QCOMPARE(!node->state().disabled, enabled);
}

void TestAccessibility::hiddenControlsAreNotShown_data()
{
    // Each row names a control of the other mode: display rows list edit-mode controls, and edit
    // rows list display-mode ones.
    QTest::addColumn<QChar>("mode");
    QTest::addColumn<QString>("control");
    const struct
    {
        char mode;
        const char *control;
    } rows[] = {
        {'M', "SaveBtn"},   {'M', "CancelBtn"}, {'M', "TrashBtn"}, {'M', "InsertDateBtn"}, {'M', "InsertTimeBtn"},
        {'M', "BoardMenu"}, {'M', "EditMenu"},  {'M', "HelpMenu"}, {'E', "ExitBtn"},       {'E', "EditBtn"},
        {'E', "SetBtn"},    {'E', "HelpBtn"},   {'E', "DiaryBtn"}, {'E', "PanelNoFile"},   {'E', "TimerMsg"},
    };
    for (const auto &row : rows) {
        QTest::addRow("%s %s", row.mode == 'M' ? "display" : "edit", row.control)
            << QChar::fromLatin1(row.mode) << QString::fromLatin1(row.control);
    }
}

// The other mode's controls are either out of the tree or marked invisible,
// so that a screen reader does not offer them.
void TestAccessibility::hiddenControlsAreNotShown()
{
    QFETCH(QChar, mode);
    QFETCH(QString, control);
    TMainForm &form = showBoard(mode);

    const auto tree = reachable(QAccessible::queryAccessibleInterface(&form));
    // A control absent from the tree passes as it is. One that is present must carry the invisible
    // flag.
    if (QAccessibleInterface *node = tree.value(control))
        QVERIFY2(node->state().invisible, qPrintable(describe(node)));
}

void TestAccessibility::memoReadsTheNote_data()
{
    QTest::addColumn<QChar>("mode");
    QTest::addColumn<bool>("readOnly");
    // Display mode must expose the memo as read-only and not editable, and edit mode the reverse.
    QTest::newRow("display") << QChar(u'M') << true;
    QTest::newRow("edit") << QChar(u'E') << false;
}

void TestAccessibility::memoReadsTheNote()
{
    QFETCH(QChar, mode);
    QFETCH(bool, readOnly);
    // Japanese text with a line break checks that the whole note, newline included, reaches the
    // text interface as written.
    m_board.folder->writeFile(u"board.txt"_s, "会議は 10 時から\n第二会議室");
    // Unlike showBoard(), no settings are written and no tick is counted, because only the memo is
    // examined.
    m_board.show();
    if (mode == u'E')
        m_board.form->EditBtnClick();
    else if (mode != u'M')
        QFAIL(UnknownRow("mode", mode).constData());

    const auto tree = reachable(QAccessible::queryAccessibleInterface(m_board.form.get()));
    QAccessibleInterface *memo = tree.value(u"MainMemo"_s);
    QVERIFY(memo);
    QCOMPARE(memo->text(QAccessible::Name), u"掲示板メッセージ"_s);
    QAccessibleTextInterface *text = memo->textInterface();
    QVERIFY(text);
    // Reading from offset 0 to characterCount() takes the memo's entire text.
    QCOMPARE(text->text(0, text->characterCount()), u"会議は 10 時から\n第二会議室"_s);
    // The state flags are bitfields, so they are cast to bool for QCOMPARE to see matching types.
    QCOMPARE(bool(memo->state().readOnly), readOnly);
    QCOMPARE(bool(memo->state().editable), !readOnly);
}

void TestAccessibility::settingsDialogFields_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");

    const struct
    {
        // page is the PageControl1 tab index the control sits on. That tab is made current before
        // the tree is read.
        int page;
        const char *control;
        const char *name;
        QAccessible::Role role;
    } rows[] = {
        {0, "CheckBoxTimer", "自動終了しない。(T)", QAccessible::CheckBox},
        {0, "EditMin", "メッセージがある場合の自動終了までの時間 分", QAccessible::EditableText},
        {0, "EditSec", "メッセージがある場合の自動終了までの時間 秒", QAccessible::EditableText},
        {0, "EditShort", "メッセージがない場合の自動終了までの時間 秒", QAccessible::EditableText},
        {0, "DefBtnTimer", "デフォルトに戻す(D)", QAccessible::Button},
        {0, "BitBtn1", "OK", QAccessible::Button},
        {0, "BitBtn2", "Cancel", QAccessible::Button},
        {1, "PanelPrewiew", "表示プレビュー Prewiew", QAccessible::Border},
        {1, "BgColorBtn", "背景色の変更(B)", QAccessible::Button},
        {1, "CharColorBtn", "文字色の変更(C)", QAccessible::Button},
        {1, "CharFontBtn", "フォント変更(F)", QAccessible::Button},
        {1, "DefBtnColor", "デフォルトに戻す(D)", QAccessible::Button},
        {1, "GroupBox5", "ウインドウサイズ(S)", QAccessible::Grouping},
        {1, "EditWidth", "ウインドウサイズ 横", QAccessible::EditableText},
        {1, "EditHeight", "ウインドウサイズ 縦", QAccessible::EditableText},
        {2, "RGDate", "日付形式(A)", QAccessible::Grouping},
        {2, "WeekCheck", "曜日を除外する(W)", QAccessible::CheckBox},
        {2, "YearCheck", "年を除外する(Y)", QAccessible::CheckBox},
        {2, "MonthCheck", "月を除外する(M)", QAccessible::CheckBox},
        {2, "RGTime", "時刻形式(T)", QAccessible::Grouping},
        {2, "SecCheck", "秒を除外する(S)", QAccessible::CheckBox},
        {2, "DefBtnDate", "デフォルトに戻す(D)", QAccessible::Button},
    };
    for (const auto &row : rows) {
        // Control names are unique in this table even where captions repeat, such as the three
        // "デフォルトに戻す(D)" buttons, so each name serves as its data tag.
        QTest::newRow(row.control) << row.page << QString::fromLatin1(row.control) << QString::fromUtf8(row.name)
                                   << row.role;
    }
}

void TestAccessibility::settingsDialogFields()
{
    QFETCH(int, page);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    m_board.show();
    // The dialog is parented to the shown board window, as when it is opened from there.
    TSetForm dialog(m_board.form.get());
    dialog.show();
    // Switching to the row's page first lets each control be required to be not invisible;
    // controls on tabs that are not current are not checked in the same row.
    dialog.PageControl1->setCurrentIndex(page);

    const auto tree = reachable(QAccessible::queryAccessibleInterface(&dialog));
    QVERIFY2(tree.contains(control), qPrintable(control + u" is not in the dialog's accessibility tree"_s));
    QAccessibleInterface *node = tree.value(control);
    QCOMPARE(node->text(QAccessible::Name), name);
    QCOMPARE(node->role(), role);
    // Enabled state is not checked here, only name, role and visibility.
    QVERIFY2(!node->state().invisible, qPrintable(describe(node)));
}

// QTEST_MAIN provides main(), creating the application object the widgets need and running every
// private slot for each data row.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
