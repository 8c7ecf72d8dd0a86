// The settings dialog on a real board window: what it shows, how it checks and
// corrects what is typed, and what OK and Cancel leave in the board window.
#include "board/BoardMemo.h"
#include "board/MainUnit.h"
#include "platform/ApplicationTitle.h"
#include "platform/ColorText.h"
#include "settings/FontPicker.h"
#include "settings/PreviewPanel.h"
#include "settings/RadioGroup.h"
#include "settings/SetUnit.h"
#include "support/BoardWindowFixture.h"
#include "support/ChildProcess.h"
#include "support/ModalDialogs.h"
#include "support/Screenshot.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"
#include "support/UnknownRow.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Boxes as "caption|flags in hex|text".
const QString kEnterDigit = u"入力エラー|30|数値(0～9)を入力して下さい。"_s;
// Shown whenever a long-wait seconds value or the short wait falls outside 5 to 59. It appears
// when a stored time is out of range while the dialog opens, and again after each keystroke that
// leaves a typed time out of range.
const QString kEnterFiveToFiftyNine = u"入力エラー|30|数値(5～59)を入力して下さい。"_s;
// Shown when a size field's typed text is not all digits. typedSizeCheckedAtOnce expects it
// exactly once, and the text is then replaced by the window's current size.
const QString kEnterNumber = u"入力エラー|30|数値を入力して下さい。"_s;
// Shown when a size field is left with the width below 515 or the height below 220. Both fields
// are corrected, yet the box appears only once, as in the "both small" row.
const QString kSizeRaisedToMinimum =
    u"自動修正|30|ウインドウサイズの指定が、指定可能最小値を下回っています。最小値に自動修正しました。"_s;
// The question raised by the colour page's default button. The prompter's queued answer decides
// whether the size fields go back to 515 by 220 or keep the window's size.
const QString kAskSizeToo = u"デフォルトに戻す|24|ウインドウサイズもデフォルトに戻しますか？"_s;

/// The standard exception report of a failed strict conversion of `text`.
QString notAnInteger(const QString &text)
{
    // Builds the same "caption|flags|text" line that boxes() produces, so the result can be
    // compared with it directly. For example, notAnInteger("x") is the report a seconds field
    // holding "x" raises on each later check.
    return Application::ApplicationTitle() + u"|10|'"_s + text + u"' は整数ではありません."_s;
}

/// The seventeen settings fields, in their stored order, as text.
QStringList fieldsOf(const TMainForm &form)
{
    // The order matters only for comparing two snapshots. leavingWithoutOkWritesNothing takes one
    // before and one after the dialog, and any field that changed shows up as a different entry.
    return {form.FontSize,
            form.FontName,
            form.FontColor,
            form.BackColor,
            form.WindowWidth,
            form.WindowHeight,
            QString::number(form.CloseLongTimeS),
            QString::number(form.CloseLongTimeM),
            QString::number(form.CloseShortTime),
            QString::number(form.DateStyle),
            QString::number(form.TimeStyle),
            form.SystemSet,
            QString::number(form.dl1),
            QString::number(form.dl2),
            QString::number(form.dl3),
            QString::number(form.tl1),
            QString::number(form.tl2)};
}

/// The child process of fontDialog: under the locale it was started with,
/// opens the font dialog from a settings dialog showing the default face, and
/// confirms it unchanged. Replies with lines "name=value": the face the
/// preview is drawn in, the family the dialog's list selects, the families
/// it offers, the size of its sample, and the FontName that OK then stores.
QByteArray FontDialogChild()
{
    // The child has no fixture, so it builds its own prompter, board window and dialog on the
    // stack. They live until the reply is returned.
    ScriptedPrompter prompter;
    TMainForm form;
    form.show();
    TSetForm dialog(&form);
    dialog.show();
    // If the dialog is never exposed, the child ends unsuccessfully. fontDialogSeen then gets no
    // usable reply and returns an empty map, which each font test reports as "the child failed".
    ExitUnless(QTest::qWaitForWindowExposed(&dialog), "the settings dialog was not shown");
    // Switches straight to the page with the preview and the font button. It does not use the tab
    // click that showPage makes, because this function is not a member of the test class.
    dialog.PageControl1->setCurrentWidget(dialog.TabSheet2);
    // QFontInfo reports the family actually resolved for the preview's font, which can differ from
    // the requested name when the name is only substituted. The parent compares this resolved
    // family with the row the picker's list selects.
    const QString shown = QFontInfo(dialog.PanelPrewiew->font()).family();
    // The "shown writes" line records whether the resolved family supports the Japanese writing
    // system. fontDialogStartsOnTheShownFace expects it to.
    QStringList reply{u"shown="_s + shown,
                      u"shown writes="_s
                          + (QFontDatabase::writingSystems(shown).contains(QFontDatabase::Japanese)
                                 ? u"Japanese"_s
                                 : u"no Japanese"_s)};
    // Everything the parent checks about the picker is read inside this callback, while the picker
    // is open, before it is accepted.
    WhenModal<QFontDialog>([&reply](QFontDialog *picker) {
        // Takes the first direct QListView child of the picker as the family list. The "selected"
        // line is that list's current row, and the "offered" line is built from its rows.
        auto *families = picker->findChild<QListView *>(QString(), Qt::FindDirectChildrenOnly);
        reply << u"selected="_s + families->currentIndex().data().toString();
        QStringList offered;
        // Hidden rows are skipped, so "offered" holds only the families a user could actually
        // pick.
        for (int row = 0; row < families->model()->rowCount(); ++row) {
            if (!families->isRowHidden(row))
                offered << families->model()->index(row, 0).data().toString();
        }
        reply << u"offered="_s + offered.join(u'|');
        QStringList refused, symbols;
        // Each offered family is tested twice: whether FontPicker::IsNoteFamily accepts it, and
        // whether it writes the Symbol system. The parent expects both lists to come back empty.
        for (const QString &family : offered) {
            if (!FontPicker::IsNoteFamily(family))
                refused << family;
            if (QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol))
                symbols << family;
        }
        reply << u"not for notes="_s + refused.join(u'|') << u"symbol fonts="_s + symbols.join(u'|');
        // "qt_fontDialog_sampleEdit" is the object name of the sample line in Qt's own font
        // dialog. Its size goes back as "WIDTHxHEIGHT", which fontDialogSampleKeepsItsSize splits
        // on 'x'.
        auto *sample = picker->findChild<QLineEdit *>(u"qt_fontDialog_sampleEdit"_s);
        reply << u"sample=%1x%2"_s.arg(sample->width()).arg(sample->height());
        // The file name carries the locale, so the C run and the Japanese run save separate
        // pictures.
        SaveScreenshot(picker, u"font-dialog-"_s + QLocale::system().name());
        // Accepting without touching the selection confirms the face that was shown. OK on the
        // settings dialog then stores whatever FontName results.
        picker->accept();
    });
    // The click on the font button opens the picker that the callback above answers. Only after
    // that does OK on the settings dialog store the font.
    QTest::mouseClick(dialog.CharFontBtn, Qt::LeftButton);
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    reply << u"FontName="_s + form.FontName;
    // One "name=value" pair per line, in UTF-8. fontDialogSeen splits each line at its first '=',
    // so values may themselves contain '|' lists.
    return reply.join(u'\n').toUtf8();
}

// Chooses the child job by the first argument. Only "font dialog" is known; any other argument
// gets an empty reply.
QByteArray RunChild(const QStringList &arguments)
{
    if (arguments.value(0) == QLatin1String("font dialog"))
        return FontDialogChild();
    return {};
}

} // namespace

// Each test shows a board window through the fixture, optionally writing a settings file first. It
// then opens the settings dialog either modelessly (openDialog) or modally (runModal), drives it
// with real mouse and key events, and finally compares the message boxes recorded by the prompter
// and the fields left on the board form.
class TestSetUnit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowAndComponents_data();
    void windowAndComponents();
    void tabOrderAndAccessKeys();
    void screenshots();

    void enterAtOnceWritesWhatIsShown_data();
    void enterAtOnceWritesWhatIsShown();
    void storedTimesCheckedWhileOpening_data();
    void storedTimesCheckedWhileOpening();
    void styleItemsShownAndWritten_data();
    void styleItemsShownAndWritten();
    void typingTimes_data();
    void typingTimes();
    void badSecondsStopTheShortTimeCheck();
    void typingLimitHoldsAfterLongStoredValue();

    void typedSizeCheckedAtOnce_data();
    void typedSizeCheckedAtOnce();
    void leavingSizeField_data();
    void leavingSizeField();
    void sizeStoredUncheckedOnEnter_data();
    void sizeStoredUncheckedOnEnter();
    void mousePressAnsweredByMessageDoesNotPress();

    void defaultTimes();
    void defaultColours_data();
    void defaultColours();
    void defaultDateAndTime();
    void colourDialog_data();
    void colourDialog();
    void fontDialogGivesFaceAndSizeOnly();
    void cancelledFontDialogChangesNothing();
    // The three font-dialog tests share the locale rows, so each runs once per locale in its own
    // child process.
    void fontDialogStartsOnTheShownFace_data() { fontDialogLocales(); }
    void fontDialogStartsOnTheShownFace();
    void fontDialogSampleKeepsItsSize_data() { fontDialogLocales(); }
    void fontDialogSampleKeepsItsSize();
    void fontDialogOffersNoSymbolFonts_data() { fontDialogLocales(); }
    void fontDialogOffersNoSymbolFonts();
    void leavingWithoutOkWritesNothing_data();
    void leavingWithoutOkWritesNothing();

private:
    void fontDialogLocales();
    /// What FontDialogChild saw under the locale of the current data row.
    QMap<QString, QString> fontDialogSeen();
    // Writes the given settings lines, if any, before showing the board window. It returns the
    // fixture's form, resized so that the window's size differs from any stored size.
    TMainForm &showForm(const QByteArray &settings = {});
    TSetForm &openDialog();
    // Runs the dialog modally and calls drive inside that run. It returns the dialog's result,
    // which callers compare with QDialog::Accepted or QDialog::Rejected.
    int runModal(const std::function<void(TSetForm &)> &drive);
    QStringList boxes() const;
    void showPage(int index);
    void retype(QLineEdit *edit, const QString &keys);
    void pressEnter();

    // The fixture owns the board form, the settings folder and the prompter that every test reads
    // through m_board.
    BoardWindowFixture m_board;
    // The dialog under test. It is built with the board form as its parent and is replaced each
    // time a dialog is opened.
    std::unique_ptr<TSetForm> m_dialog;
};

// The fixed clock also fixes the sample texts in the date and time groups, which
// tabOrderAndAccessKeys compares word for word.
void TestSetUnit::init()
{
    // A clock that stands still: the board window's countdown never runs out.
    m_board.setUp(QDateTime(QDate(1999, 6, 12), QTime(18, 27, 54)));
}

void TestSetUnit::cleanup()
{
    // The dialog is released first, while the board form it was built on still exists.
    m_dialog.reset();
    m_board.tearDown();
}

TMainForm &TestSetUnit::showForm(const QByteArray &settings)
{
    // Settings are given as bare "key=value" lines and receive the [General] header here. With no
    // lines, no file is written.
    if (!settings.isEmpty())
        m_board.folder->writeSettingsFile("[General]\n" + settings);
    // The offscreen platform has no window manager to activate a new window.
    if (!m_board.showActive())
        QTest::qFail("the board window did not become active", __FILE__, __LINE__);
    // A size of its own, as if the user had dragged the frame: the dialog shows
    // the window's size, not the stored one.
    m_board.form->setOuterSize(QSize(640, 300));
    return *m_board.form;
}

TSetForm &TestSetUnit::openDialog()
{
    // Shown modelessly, so the test keeps control while the dialog is open. After a click on OK,
    // it reads result() instead of an exec() return value.
    m_dialog = std::make_unique<TSetForm>(m_board.form.get());
    m_dialog->show();
    m_dialog->activateWindow();
    // The keyboard tests send keys to the focus widget, so the dialog must hold the focus first;
    // otherwise the test fails here.
    if (!QTest::qWaitFor([this] { return QGuiApplication::focusWindow() == m_dialog->windowHandle(); }))
        QTest::qFail("the settings dialog did not take the focus", __FILE__, __LINE__);
    return *m_dialog;
}

int TestSetUnit::runModal(const std::function<void(TSetForm &)> &drive)
{
    // The same construction as in openDialog, but the dialog is run through ExecWhile. drive's
    // clicks happen inside that run, and the return value is the dialog's result.
    m_dialog = std::make_unique<TSetForm>(m_board.form.get());
    TSetForm *dialog = m_dialog.get();
    return ExecWhile(*dialog, [dialog, drive] {
        dialog->activateWindow();
        // A failing QTRY_VERIFY returns from the lambda early, so drive is never called with an
        // unfocused dialog.
        QTRY_VERIFY(QGuiApplication::focusWindow() == dialog->windowHandle());
        drive(*dialog);
    });
}

// Each recorded box becomes "caption|flags|text", with the flags in lowercase hexadecimal from
// QString::number(..., 16). That is the same form as the k constants and notAnInteger.
QStringList TestSetUnit::boxes() const
{
    QStringList lines;
    for (const ScriptedPrompter::Box &box : m_board.prompter->boxes())
        lines.append(box.caption + u'|' + QString::number(box.flags, 16) + u'|' + box.text);
    return lines;
}

// Clicks the centre of the tab instead of setting the index, so the dialog reacts exactly as it
// would to a user's click. It then checks that the page really changed.
void TestSetUnit::showPage(int index)
{
    auto *tabs = m_dialog->PageControl1->findChild<QTabBar *>();
    QVERIFY(tabs);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    QCOMPARE(m_dialog->PageControl1->currentIndex(), index);
}

// Every keystroke is a separate edit, so any per-change check runs on each intermediate text.
// Typing "03", for instance, is checked as "" after Backspace, then "0", then "03".
void TestSetUnit::retype(QLineEdit *edit, const QString &keys)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, keys);
}

// Return goes to whichever widget holds the focus. What Enter does therefore depends on where the
// previous step left the focus.
void TestSetUnit::pressEnter()
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, Qt::Key_Return);
}

// One row per component: its object name, its parent's object name, its geometry in the parent,
// and its caption. Edits and containers with no caption leave the caption empty.
void TestSetUnit::windowAndComponents_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");

    // The row tag and the looked-up object name are the same string.
    const auto row = [](const char *name, const char *parent, QRect geometry, const QString &caption = {}) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << geometry << caption;
    };
    // The button panel starts at y = 212, right below the 212-pixel page control. 212 + 36 = 248,
    // which is the dialog height checked in windowAndComponents.
    row("PanelBtn", "SetForm", {0, 212, 392, 36});
    row("BitBtn1", "PanelBtn", {120, 6, 75, 25}, u"OK"_s);
    row("BitBtn2", "PanelBtn", {200, 6, 75, 25}, u"Cancel"_s);
    row("PageControl1", "SetForm", {0, 0, 392, 212});
    row("GroupBox1", "TabSheet1", {8, 8, 369, 57}, u"メッセージがある場合の自動終了までの時間"_s);
    row("Label1", "GroupBox1", {96, 32, 12, 12}, u"分"_s);
    row("Label2", "GroupBox1", {152, 32, 12, 12}, u"秒"_s);
    row("CheckBoxTimer", "GroupBox1", {216, 32, 125, 17}, u"自動終了しない。(&T)"_s);
    row("EditMin", "GroupBox1", {64, 24, 30, 20});
    row("EditSec", "GroupBox1", {120, 24, 30, 20});
    row("GroupBox2", "TabSheet1", {8, 72, 369, 57}, u"メッセージがない場合の自動終了までの時間"_s);
    row("Label3", "GroupBox2", {152, 32, 12, 12}, u"秒"_s);
    row("EditShort", "GroupBox2", {120, 24, 30, 20});
    row("DefBtnTimer", "TabSheet1", {248, 144, 125, 25}, u"デフォルトに戻す(&D)"_s);
    // A preview panel's caption is read through PreviewPanel::caption(), not through a label or a
    // button.
    row("PanelPrewiew", "TabSheet2", {8, 8, 241, 81}, u"表示プレビュー Prewiew"_s);
    row("BgColorBtn", "TabSheet2", {256, 8, 120, 25}, u"背景色の変更(&B)"_s);
    row("CharColorBtn", "TabSheet2", {256, 32, 120, 25}, u"文字色の変更(&C)"_s);
    row("DefBtnColor", "TabSheet2", {248, 144, 125, 25}, u"デフォルトに戻す(&D)"_s);
    row("CharFontBtn", "TabSheet2", {256, 64, 120, 25}, u"フォント変更(&F)"_s);
    row("GroupBox5", "TabSheet2", {8, 96, 227, 81}, u"ウインドウサイズ(&S)"_s);
    row("Label4", "GroupBox5", {94, 28, 12, 12}, u"×"_s);
    row("Label5", "GroupBox5", {3, 51, 214, 12}, u"※ウインドウサイズの変更は、ウインドウの"_s);
    row("Label6", "GroupBox5", {3, 64, 221, 12}, u"枠をマウスでドラッグすることでも可能です。"_s);
    row("Label7", "GroupBox5", {37, 24, 11, 11}, u"横"_s);
    row("Label8", "GroupBox5", {110, 24, 11, 11}, u"縦"_s);
    row("EditWidth", "GroupBox5", {48, 24, 40, 20});
    row("EditHeight", "GroupBox5", {120, 24, 40, 20});
    row("RGDate", "TabSheet3", {16, 8, 161, 89}, u"日付形式(&A)"_s);
    row("GroupBox3", "TabSheet3", {16, 104, 161, 73}, u"日付限定"_s);
    row("WeekCheck", "GroupBox3", {8, 48, 140, 17}, u"曜日を除外する(&W)"_s);
    row("YearCheck", "GroupBox3", {8, 16, 140, 17}, u"年を除外する(&Y)"_s);
    row("MonthCheck", "GroupBox3", {8, 32, 140, 17}, u"月を除外する(&M)"_s);
    row("RGTime", "TabSheet3", {200, 8, 161, 65}, u"時刻形式(&T)"_s);
    row("GroupBox4", "TabSheet3", {200, 80, 161, 41}, u"時刻限定"_s);
    row("SecCheck", "GroupBox4", {8, 16, 140, 17}, u"秒を除外する(&S)"_s);
    row("DefBtnDate", "TabSheet3", {248, 144, 125, 25}, u"デフォルトに戻す(&D)"_s);
}

// Every row repeats the checks on the whole window before looking at its own component.
void TestSetUnit::windowAndComponents()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);

    showForm();
    TSetForm &dialog = openDialog();
    QCOMPARE(dialog.windowTitle(), u"設定 - ノテリア"_s);
    QCOMPARE(dialog.size(), QSize(392, 248));
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(dialog.font().family(), u"ＭＳ Ｐゴシック"_s);
    QCOMPARE(dialog.font().pixelSize(), 12);
    // Centred on the screen, not over the board window.
    const QPoint offCentre = dialog.frameGeometry().center() - dialog.screen()->geometry().center();
    // A difference of up to 2 pixels is allowed for rounding when the frame is centred.
    QVERIFY2(offCentre.manhattanLength() <= 2, qPrintable(u"%1,%2"_s.arg(offCentre.x()).arg(offCentre.y())));

    auto *widget = dialog.findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->geometry(), geometry);
    // The caption is compared according to the component's kind. Line edits and tab sheets match
    // none of these kinds, so their empty caption is never checked.
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        QCOMPARE(button->text(), caption);
    else if (auto *label = qobject_cast<QLabel *>(widget))
        QCOMPARE(label->text(), caption);
    else if (auto *group = qobject_cast<QGroupBox *>(widget))
        QCOMPARE(group->title(), caption);
    else if (auto *preview = qobject_cast<PreviewPanel *>(widget))
        QCOMPARE(preview->caption(), caption);
}

void TestSetUnit::tabOrderAndAccessKeys()
{
    showForm();
    TSetForm &dialog = openDialog();

    // The 41 components, each under its own name.
    const QList<QObject *> members = {
        dialog.PanelBtn,   dialog.PageControl1, dialog.TabSheet1,   dialog.GroupBox1,    dialog.CheckBoxTimer,
        dialog.EditMin,    dialog.Label1,       dialog.EditSec,     dialog.Label2,       dialog.GroupBox2,
        dialog.EditShort,  dialog.Label3,       dialog.DefBtnTimer, dialog.TabSheet2,    dialog.PanelPrewiew,
        dialog.BgColorBtn, dialog.CharColorBtn, dialog.DefBtnColor, dialog.ColorDialog1, dialog.TabSheet3,
        dialog.RGDate,     dialog.GroupBox3,    dialog.WeekCheck,   dialog.YearCheck,    dialog.MonthCheck,
        dialog.RGTime,     dialog.GroupBox4,    dialog.SecCheck,    dialog.DefBtnDate,   dialog.BitBtn1,
        dialog.BitBtn2,    dialog.CharFontBtn,  dialog.GroupBox5,   dialog.EditWidth,    dialog.EditHeight,
        dialog.Label4,     dialog.Label5,       dialog.Label6,      dialog.Label7,       dialog.Label8,
        dialog.FontDialog1};
    // Beyond the count, every member must be non-null and must be the first child of the dialog
    // found under its own object name. Two members sharing a name would therefore fail.
    QCOMPARE(members.size(), 41);
    for (QObject *member : members) {
        QVERIFY(member);
        QCOMPARE(dialog.findChild<QObject *>(member->objectName()), member);
    }
    QCOMPARE(dialog.PageControl1->tabText(0), u"自動終了設定"_s);
    QCOMPARE(dialog.PageControl1->tabText(1), u"掲示板表示色／ウインドウサイズ"_s);
    QCOMPARE(dialog.PageControl1->tabText(2), u"日付・時刻挿入設定"_s);
    QCOMPARE(dialog.PageControl1->widget(0), dialog.TabSheet1);
    QCOMPARE(dialog.PageControl1->widget(1), dialog.TabSheet2);
    QCOMPARE(dialog.PageControl1->widget(2), dialog.TabSheet3);
    // All three tabs fit side by side, with no scrolling.
    auto *tabs = dialog.PageControl1->findChild<QTabBar *>();
    // The last tab ends inside the page control. Any scroll-arrow children of the tab bar must
    // also be hidden.
    QVERIFY(tabs->tabRect(2).right() < dialog.PageControl1->width());
    for (QWidget *arrow : tabs->findChildren<QWidget *>())
        QVERIFY(!arrow->isVisible());
    QVERIFY(dialog.BitBtn1->isDefault());
    QVERIFY(!dialog.BitBtn1->icon().isNull());
    QVERIFY(!dialog.BitBtn2->icon().isNull());
    QVERIFY(!dialog.ColorDialog1->isVisible());
    QVERIFY(!dialog.FontDialog1->isVisible());
    // The item texts follow the fixed clock set in init, formatted by the dialog.
    QCOMPARE(dialog.RGDate->items().size(), 4);
    QCOMPARE(dialog.RGDate->items().at(1)->text(), u"1999年06月12日（土）"_s);
    QCOMPARE(dialog.RGTime->items().at(1)->text(), u"18:27:54"_s);

    // Opens on the first page with the focus on OK; Tab walks the designed order.
    QCOMPARE(dialog.PageControl1->currentIndex(), 0);
    // Both the opening page and the initial focus are checked before any key is pressed.
    QCOMPARE(QApplication::focusWidget(), dialog.BitBtn1);
    const auto tabTo = [](QWidget *expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected);
    };
    tabTo(dialog.BitBtn2);
    // The Tab after Cancel lands on the tab bar, which has no named member to compare with, so it
    // is pressed without a check.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // the page tabs
    tabTo(dialog.CheckBoxTimer);
    tabTo(dialog.EditMin);
    tabTo(dialog.EditSec);
    tabTo(dialog.EditShort);
    tabTo(dialog.DefBtnTimer);
    // After the default button, the focus wraps back to OK. The labels and group boxes on page 0
    // are not focus stops.
    tabTo(dialog.BitBtn1);

    // The date group's access key goes to its selected item; after the group
    // come the weekday, the year and the month, in that order.
    showPage(2);
    // Alt+A is the date group's "(&A)" key. With no stored style, the selected item is item 0.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), dialog.RGDate->items().at(0));
    // Up to four Tabs are allowed on the way to the weekday box. If it is not reached, the
    // following compare fails.
    for (int step = 0; step < 4 && QApplication::focusWidget() != dialog.WeekCheck; ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog.WeekCheck);
    tabTo(dialog.YearCheck);
    tabTo(dialog.MonthCheck);

    // A group's access key takes the focus to the first control inside it.
    showPage(1);
    // Alt+S is the size group's "(&S)" key.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), dialog.EditWidth);
    // Each page has its own "(&D)": only the shown page's button answers.
    m_board.prompter->clear();
    // The answer is queued before the key, so the question raised by the colour page's default
    // button finds it waiting.
    m_board.prompter->answer(Prompts::IDNO); // the window's size stays
    // Only page 1's default button asks this question, so seeing kAskSizeToo shows which of the
    // three "(&D)" buttons answered.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
    QTRY_COMPARE(boxes(), QStringList{kAskSizeToo});
    showPage(0);
    // Page 2's time group also uses "(&T)". Page 0 is shown, so the key is meant for the timer
    // box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
    QTRY_VERIFY(!dialog.CheckBoxTimer->isChecked());
}

void TestSetUnit::screenshots()
{
    if (!ScreenshotsWanted())
        QSKIP("pictures only: cmake --build --preset debug --target screenshots");
    // Non-default stored values, so the pictures show changed selections and a set date limit.
    showForm("SystemSet=T\nDateStyle=2\nTimeStyle=1\ndl3=1\n");
    TSetForm &dialog = openDialog();
    for (int page = 0; page < 3; ++page) {
        showPage(page);
        SaveScreenshot(&dialog, u"settings-page%1"_s.arg(page + 1));
    }
}

// The first character of SystemSet decides the timer box: "T" leaves it unchecked and any other
// character checks it. OK then rewrites only that first character as T or F, so "XT" comes back as
// "FT".
void TestSetUnit::enterAtOnceWritesWhatIsShown_data()
{
    QTest::addColumn<QByteArray>("systemSet");
    QTest::addColumn<bool>("timerOff");
    QTest::addColumn<QString>("written");

    QTest::newRow("T") << QByteArray("T") << false << u"T"_s;
    QTest::newRow("F") << QByteArray("F") << true << u"F"_s;
    QTest::newRow("TFF keeps the rest") << QByteArray("TFF") << false << u"TFF"_s;
    QTest::newRow("X counts as off") << QByteArray("XT") << true << u"FT"_s;
}

void TestSetUnit::enterAtOnceWritesWhatIsShown()
{
    QFETCH(QByteArray, systemSet);
    QFETCH(bool, timerOff);
    QFETCH(QString, written);

    // Several values are out of range on purpose: CloseShortTime 3, DateStyle 7, TimeStyle 0, dl1
    // 5, dl3 -1 and tl2 2. The expectations below show what each becomes when OK is pressed
    // without touching anything.
    TMainForm &form = showForm(
        "CloseShortTime=3\nCloseLongTimeS=45\nCloseLongTimeM=2\ntl1=1\n"
        "DateStyle=7\nTimeStyle=0\ndl1=5\ndl2=0\ndl3=-1\ntl2=2\n"
        "WindowWidth=515\nWindowHeight=220\nSystemSet="
        + systemSet + "\n");
    const QSize outer = form.outerSize();
    // showForm gave the window 640 by 300. Because that differs from the stored size, the written
    // size reveals which one OK used.
    QVERIFY(outer != QSize(515, 220));

    bool focusOnOk = false;
    bool timerChecked = !timerOff;
    // Enter is pressed at once. With the focus on OK, it accepts without any click.
    const int result = runModal([&](TSetForm &dialog) {
        focusOnOk = QApplication::focusWidget() == dialog.BitBtn1;
        timerChecked = dialog.CheckBoxTimer->isChecked();
        pressEnter();
    });

    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(focusOnOk);
    QCOMPARE(timerChecked, timerOff);
    QCOMPARE(boxes(), QStringList());
    // The stored 3 opened with no message, as in the "short time 3" row, yet it is written as 5.
    QCOMPARE(form.CloseShortTime, quint16(5));
    QCOMPARE(form.CloseLongTimeS, quint16(45));
    QCOMPARE(form.CloseLongTimeM, quint16(2));
    // Traced from the stored values: tl1 1 becomes 0; DateStyle 7 shows item 0 and becomes 1;
    // TimeStyle 0 becomes 1; dl1 5 and dl3 -1 become 1; dl2 0 stays 0; tl2 2 becomes 1.
    QCOMPARE(form.tl1, 0);
    QCOMPARE(form.DateStyle, 1);
    QCOMPARE(form.TimeStyle, 1);
    QCOMPARE(form.dl1, 1);
    QCOMPARE(form.dl2, 0);
    QCOMPARE(form.dl3, 1);
    QCOMPARE(form.tl2, 1);
    QCOMPARE(form.SystemSet, written);
    // The size written is the window's actual outer size, not the WindowWidth and WindowHeight
    // read from settings.
    QCOMPARE(form.WindowWidth, QString::number(outer.width()));
    QCOMPARE(form.WindowHeight, QString::number(outer.height()));
    // No colours or font are stored, so the defaults are written under their names.
    QCOMPARE(form.BackColor, u"clBtnFace"_s);
    QCOMPARE(form.FontColor, u"clWindowText"_s);
    QCOMPARE(form.FontName, u"ＭＳ Ｐゴシック"_s);
    QCOMPARE(form.FontSize, u"12"_s);
}

// Minutes are not range-checked on opening (60 stays 60). Seconds or a short time above 59 are
// shown as 59 with one message each, and "both too long" gives two. A short time of 3 opens
// silently but is written as 5.
void TestSetUnit::storedTimesCheckedWhileOpening_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QStringList>("shown"); // minutes, seconds, short time
    QTest::addColumn<int>("messages");
    QTest::addColumn<QList<int>>("written"); // minutes, seconds, short time

    QTest::newRow("seconds 75") << QByteArray("CloseLongTimeM=1\nCloseLongTimeS=75\nCloseShortTime=10\n")
                                << QStringList{u"1"_s, u"59"_s, u"10"_s} << 1 << QList<int>{1, 59, 10};
    QTest::newRow("short time 100") << QByteArray("CloseLongTimeM=1\nCloseLongTimeS=30\nCloseShortTime=100\n")
                                    << QStringList{u"1"_s, u"30"_s, u"59"_s} << 1 << QList<int>{1, 30, 59};
    QTest::newRow("both too long") << QByteArray("CloseLongTimeM=1\nCloseLongTimeS=60\nCloseShortTime=60\n")
                                   << QStringList{u"1"_s, u"59"_s, u"59"_s} << 2 << QList<int>{1, 59, 59};
    QTest::newRow("short time 3") << QByteArray("CloseLongTimeM=1\nCloseLongTimeS=30\nCloseShortTime=3\n")
                                  << QStringList{u"1"_s, u"30"_s, u"3"_s} << 0 << QList<int>{1, 30, 5};
    QTest::newRow("60 minutes") << QByteArray("CloseLongTimeM=60\nCloseLongTimeS=0\nCloseShortTime=10\n")
                                << QStringList{u"60"_s, u"0"_s, u"10"_s} << 0 << QList<int>{60, 0, 10};
}

void TestSetUnit::storedTimesCheckedWhileOpening()
{
    QFETCH(QByteArray, stored);
    QFETCH(QStringList, shown);
    QFETCH(int, messages);
    QFETCH(QList<int>, written);

    TMainForm &form = showForm(stored);
    TSetForm &dialog = openDialog();
    QCOMPARE((QStringList{dialog.EditMin->text(), dialog.EditSec->text(), dialog.EditShort->text()}), shown);
    // QStringList(n, text) makes n copies, so zero messages means an empty list.
    QCOMPARE(boxes(), QStringList(messages, kEnterFiveToFiftyNine));

    // The dialog is modeless here, so its result is read after the click.
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE((QList<int>{form.CloseLongTimeM, form.CloseLongTimeS, form.CloseShortTime}), written);
}

// Stored style n selects item n - 1: date styles 1 to 4 and time styles 1 to 2. Anything outside
// those ranges, such as DateStyle 5, TimeStyle 3 or TimeStyle -2, selects item 0.
void TestSetUnit::styleItemsShownAndWritten_data()
{
    QTest::addColumn<int>("dateStyle");
    QTest::addColumn<int>("timeStyle");
    QTest::addColumn<int>("dateItem");
    QTest::addColumn<int>("timeItem");

    QTest::newRow("2 and 2") << 2 << 2 << 1 << 1;
    QTest::newRow("3 and 1") << 3 << 1 << 2 << 0;
    QTest::newRow("4 and 0") << 4 << 0 << 3 << 0;
    QTest::newRow("1 and 3") << 1 << 3 << 0 << 0;
    QTest::newRow("5 and -2") << 5 << -2 << 0 << 0;
}

void TestSetUnit::styleItemsShownAndWritten()
{
    QFETCH(int, dateStyle);
    QFETCH(int, timeStyle);
    QFETCH(int, dateItem);
    QFETCH(int, timeItem);

    TMainForm &form = showForm(u"DateStyle=%1\nTimeStyle=%2\n"_s.arg(dateStyle).arg(timeStyle).toUtf8());
    TSetForm &dialog = openDialog();
    QCOMPARE(dialog.RGDate->itemIndex(), dateItem);
    QCOMPARE(dialog.RGTime->itemIndex(), timeItem);

    // A click on another item is what OK writes, as item + 1.
    showPage(2);
    // The next date item, wrapping past item 3, and the other of the two time items. For the "3
    // and 1" row, items 2 and 0 become 3 and 1, which OK writes as 4 and 2.
    const int otherDate = (dateItem + 1) % 4;
    const int otherTime = 1 - timeItem;
    QTest::mouseClick(dialog.RGDate->items().at(otherDate), Qt::LeftButton);
    QTest::mouseClick(dialog.RGTime->items().at(otherTime), Qt::LeftButton);
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    QCOMPARE(form.DateStyle, otherDate + 1);
    QCOMPARE(form.TimeStyle, otherTime + 1);
}

// Every row starts from 2 minutes, 45 seconds and a short time of 20. An emptied field or a
// seconds field holding "x" is written as the value defaultTimes restores: 1, 30 or 10.
void TestSetUnit::typingTimes_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QList<int>>("written"); // minutes, seconds, short time

    QTest::newRow("seconds 7 then 5") << u"EditSec"_s << u"75"_s << u"59"_s << QStringList{kEnterFiveToFiftyNine}
                                      << QList<int>{2, 59, 20};
    QTest::newRow("seconds 59") << u"EditSec"_s << u"59"_s << u"59"_s << QStringList{} << QList<int>{2, 59, 20};
    QTest::newRow("short 0 then 3") << u"EditShort"_s << u"03"_s << u"5"_s << QStringList{kEnterFiveToFiftyNine}
                                    << QList<int>{2, 45, 5};
    QTest::newRow("short 4 alone") << u"EditShort"_s << u"4"_s << u"4"_s << QStringList{} << QList<int>{2, 45, 5};
    QTest::newRow("short 60") << u"EditShort"_s << u"60"_s << u"59"_s << QStringList{kEnterFiveToFiftyNine}
                              << QList<int>{2, 45, 59};
    // "-" alone raises the integer report, and "-5" is then below 5, so the field becomes 5.
    QTest::newRow("short minus 5") << u"EditShort"_s << u"-5"_s << u"5"_s
                                   << QStringList{notAnInteger(u"-"_s), kEnterFiveToFiftyNine} << QList<int>{2, 45, 5};
    // A minutes key that is not a digit turns the field into "0" and raises the digit message.
    QTest::newRow("minutes letter") << u"EditMin"_s << u"a"_s << u"0"_s << QStringList{kEnterDigit}
                                    << QList<int>{0, 45, 20};
    QTest::newRow("minutes minus") << u"EditMin"_s << u"-"_s << u"0"_s << QStringList{kEnterDigit}
                                   << QList<int>{0, 45, 20};
    QTest::newRow("minutes 9") << u"EditMin"_s << u"9"_s << u"9"_s << QStringList{} << QList<int>{9, 45, 20};
    QTest::newRow("seconds x") << u"EditSec"_s << u"x"_s << u"x"_s << QStringList{notAnInteger(u"x"_s)}
                               << QList<int>{2, 30, 20};
    // A countdown cannot run a negative time: the seconds go to 0 at once.
    QTest::newRow("seconds minus 5") << u"EditSec"_s << u"-5"_s << u"0"_s
                                     << QStringList{notAnInteger(u"-"_s), kEnterFiveToFiftyNine}
                                     << QList<int>{2, 0, 20};
    QTest::newRow("minutes emptied") << u"EditMin"_s << QString() << QString() << QStringList{}
                                     << QList<int>{1, 45, 20};
    QTest::newRow("seconds emptied") << u"EditSec"_s << QString() << QString() << QStringList{}
                                     << QList<int>{2, 30, 20};
    QTest::newRow("short emptied") << u"EditShort"_s << QString() << QString() << QStringList{}
                                   << QList<int>{2, 45, 10};
}

// The message list covers every keystroke retype sends, including the emptying Backspace.
void TestSetUnit::typingTimes()
{
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QStringList, messages);
    QFETCH(QList<int>, written);

    TMainForm &form = showForm("CloseLongTimeM=2\nCloseLongTimeS=45\nCloseShortTime=20\n");
    TSetForm &dialog = openDialog();
    auto *edit = dialog.findChild<QLineEdit *>(field);
    QVERIFY(edit);
    retype(edit, keys);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(boxes(), messages);

    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE((QList<int>{form.CloseLongTimeM, form.CloseLongTimeS, form.CloseShortTime}), written);
}

void TestSetUnit::badSecondsStopTheShortTimeCheck()
{
    TMainForm &form = showForm("CloseLongTimeM=2\nCloseLongTimeS=45\nCloseShortTime=20\n");
    TSetForm &dialog = openDialog();
    // The seconds are left holding "x". The prompter is then cleared, so the later lists count
    // only what the following steps cause.
    retype(dialog.EditSec, u"x"_s);
    m_board.prompter->clear();

    // While the seconds are not a number, every change reports them again and
    // the short time is not looked at; the minutes are still checked first.
    retype(dialog.EditShort, u"03"_s);
    QCOMPARE(dialog.EditShort->text(), u"03"_s);
    QCOMPARE(boxes(), QStringList(3, notAnInteger(u"x"_s))); // "", "0" and "03"
    m_board.prompter->clear();
    // "" reports; "b" becomes "0", whose nested check reports, then the digit message,
    // then the outer check reports.
    retype(dialog.EditMin, u"b"_s);
    QCOMPARE(dialog.EditMin->text(), u"0"_s);
    QCOMPARE(boxes(), (QStringList{notAnInteger(u"x"_s), notAnInteger(u"x"_s), kEnterDigit, notAnInteger(u"x"_s)}));

    // Once the seconds are a number again, the next check corrects the short time.
    m_board.prompter->clear();
    // "15" is a number again, so the next check finds the short time "03" below 5 and raises it to
    // 5.
    retype(dialog.EditSec, u"15"_s);
    QCOMPARE(dialog.EditShort->text(), u"5"_s);
    QCOMPARE(boxes(), (QStringList{kEnterFiveToFiftyNine}));

    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    // Minutes 0 come from the "b" that was turned into "0".
    QCOMPARE((QList<int>{form.CloseLongTimeM, form.CloseLongTimeS, form.CloseShortTime}), (QList<int>{0, 15, 5}));
}

// A stored value may be longer than a field takes when typed. Once shortened, each field keeps to
// its limit: one character for minutes, two for seconds, four for the width.
void TestSetUnit::typingLimitHoldsAfterLongStoredValue()
{
    TMainForm &form = showForm("CloseLongTimeM=60\n");
    TSetForm &dialog = openDialog();
    QCOMPARE(dialog.EditMin->text(), u"60"_s);
    // Back within its one character, the field takes no second one.
    QTest::mouseClick(dialog.EditMin, Qt::LeftButton);
    QTest::keyClick(dialog.EditMin, Qt::Key_End);
    QTest::keyClick(dialog.EditMin, Qt::Key_Backspace);
    QTest::keyClicks(dialog.EditMin, u"12"_s);
    QCOMPARE(dialog.EditMin->text(), u"6"_s);
    // "123" keeps its first two characters.
    retype(dialog.EditSec, u"123"_s);
    QCOMPARE(dialog.EditSec->text(), u"12"_s);
    showPage(1);
    retype(dialog.EditWidth, u"12345"_s);
    QCOMPARE(dialog.EditWidth->text(), u"1234"_s);
    QCOMPARE(boxes(), QStringList());

    // Enter stores the size field without a minimum check, so "1234" is written as typed and no
    // box appears.
    pressEnter();
    QCOMPARE(form.CloseLongTimeM, quint16(6));
    QCOMPARE(form.WindowWidth, u"1234"_s);
}

// Non-digit text is undone immediately with kEnterNumber. Any number passes while typing, however
// small or large; the minimum is only checked when the field is left.
void TestSetUnit::typedSizeCheckedAtOnce_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("undone");

    QTest::newRow("width minus") << u"EditWidth"_s << u"-"_s << true;
    QTest::newRow("height letter") << u"EditHeight"_s << u"a"_s << true;
    QTest::newRow("width 30a") << u"EditWidth"_s << u"30a"_s << true;
    QTest::newRow("width 0 passes") << u"EditWidth"_s << u"0"_s << false;
    QTest::newRow("height 2000 passes") << u"EditHeight"_s << u"2000"_s << false;
}

void TestSetUnit::typedSizeCheckedAtOnce()
{
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(bool, undone);

    TMainForm &form = showForm();
    TSetForm &dialog = openDialog();
    showPage(1);
    QCOMPARE(dialog.EditWidth->text(), u"640"_s);
    QCOMPARE(dialog.EditHeight->text(), u"300"_s);
    // The window grows after the dialog opened: an undone text takes its size now.
    form.setOuterSize(QSize(700, 350));
    auto *edit = dialog.findChild<QLineEdit *>(field);
    retype(edit, keys);
    if (undone) {
        const QSize outer = form.outerSize();
        QCOMPARE(edit->text(), QString::number(edit == dialog.EditWidth ? outer.width() : outer.height()));
        QCOMPARE(boxes(), QStringList{kEnterNumber});
    } else {
        QCOMPARE(edit->text(), keys);
        QCOMPARE(boxes(), QStringList());
    }
}

// The minimum is 515 by 220. Leaving either field checks both fields, and correcting one or both
// raises the same single message.
void TestSetUnit::leavingSizeField_data()
{
    QTest::addColumn<bool>("leaveHeight"); // else the width is left
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("shownWidth");
    QTest::addColumn<QString>("shownHeight");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("width 300") << false << u"300"_s << u"300"_s << u"515"_s << u"300"_s
                               << QStringList{kSizeRaisedToMinimum};
    QTest::newRow("height 100") << false << u"640"_s << u"100"_s << u"640"_s << u"220"_s
                                << QStringList{kSizeRaisedToMinimum};
    QTest::newRow("height 100, left") << true << u"640"_s << u"100"_s << u"640"_s << u"220"_s
                                      << QStringList{kSizeRaisedToMinimum};
    QTest::newRow("both small") << true << u"0"_s << u"219"_s << u"515"_s << u"220"_s
                                << QStringList{kSizeRaisedToMinimum};
    QTest::newRow("minimum passes") << false << u"515"_s << u"220"_s << u"515"_s << u"220"_s << QStringList{};
    QTest::newRow("large passes") << true << u"9999"_s << u"9999"_s << u"9999"_s << u"9999"_s << QStringList{};
    // An empty width ends the check before the height is looked at.
    QTest::newRow("width empty") << false << QString() << u"100"_s << QString() << u"100"_s
                                 << QStringList{notAnInteger(QString())};
    QTest::newRow("width empty, height left")
        << true << QString() << u"100"_s << QString() << u"100"_s << QStringList{notAnInteger(QString())};
    // An empty height: the width's correction stays, but unannounced.
    QTest::newRow("height empty") << false << u"300"_s << QString() << u"515"_s << QString()
                                  << QStringList{notAnInteger(QString())};
}

void TestSetUnit::leavingSizeField()
{
    QFETCH(bool, leaveHeight);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, shownWidth);
    QFETCH(QString, shownHeight);
    QFETCH(QStringList, messages);

    TMainForm &form = showForm();
    TSetForm &dialog = openDialog();
    showPage(1);
    QLineEdit *left = leaveHeight ? dialog.EditHeight : dialog.EditWidth;
    QLineEdit *other = leaveHeight ? dialog.EditWidth : dialog.EditHeight;
    // The click gives the focus to the field about to be left. The typing that follows goes to
    // each field directly.
    QTest::mouseClick(left, Qt::LeftButton);
    // The keys for the other field go straight to it, so the focus stays put.
    for (QLineEdit *edit : {dialog.EditWidth, dialog.EditHeight}) {
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, edit == dialog.EditWidth ? width : height);
    }
    QCOMPARE(QApplication::focusWidget(), left);
    QCOMPARE(boxes(), QStringList());

    // Tab from the width reaches the height, and Backtab from the height reaches the width.
    // Leaving the field starts the check.
    QTest::keyClick(left, leaveHeight ? Qt::Key_Backtab : Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), other);
    QCOMPARE(dialog.EditWidth->text(), shownWidth);
    QCOMPARE(dialog.EditHeight->text(), shownHeight);
    QCOMPARE(boxes(), messages);

    // Enter writes exactly what the fields now show.
    pressEnter();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(form.WindowWidth, shownWidth);
    QCOMPARE(form.WindowHeight, shownHeight);
}

// Enter while the focus is still in the size field stores the text as typed, with no check: below
// the minimum, empty, or zero.
void TestSetUnit::sizeStoredUncheckedOnEnter_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");

    QTest::newRow("width 300") << u"EditWidth"_s << u"300"_s;
    QTest::newRow("height emptied") << u"EditHeight"_s << QString();
    QTest::newRow("width 0") << u"EditWidth"_s << u"0"_s;
}

void TestSetUnit::sizeStoredUncheckedOnEnter()
{
    QFETCH(QString, field);
    QFETCH(QString, keys);

    TMainForm &form = showForm();
    TSetForm &dialog = openDialog();
    showPage(1);
    auto *edit = dialog.findChild<QLineEdit *>(field);
    retype(edit, keys);
    pressEnter();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(boxes(), QStringList());
    QCOMPARE(edit == dialog.EditWidth ? form.WindowWidth : form.WindowHeight, keys);
}

// Leaving the width field by pressing a button starts the minimum check. The press that caused it
// does nothing else.
void TestSetUnit::mousePressAnsweredByMessageDoesNotPress()
{
    TMainForm &form = showForm();
    TSetForm &dialog = openDialog();
    showPage(1);
    retype(dialog.EditWidth, u"300"_s);
    m_board.prompter->clear();

    // The press that leaves the field brings up the minimum-size message; it is used up there,
    // so the dialog stays open showing the corrected size.
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    QCOMPARE(boxes(), QStringList{kSizeRaisedToMinimum});
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.EditWidth->text(), u"515"_s);
    QCOMPARE(form.WindowWidth, u"515"_s); // still the stored value

    // The same for another button: its handler does not run.
    retype(dialog.EditHeight, u"10"_s);
    m_board.prompter->clear();
    QTest::mouseClick(dialog.DefBtnColor, Qt::LeftButton);
    QCOMPARE(boxes(), QStringList{kSizeRaisedToMinimum});
    QCOMPARE(dialog.EditHeight->text(), u"220"_s);

    // The next press is an ordinary one.
    form.WindowWidth = u"9999"_s;
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(form.WindowWidth, u"515"_s);
    QCOMPARE(form.WindowHeight, u"220"_s);
    // The prompter was not cleared after the second correction, so the one box is that one's; OK
    // adds none.
    QCOMPARE(boxes(), QStringList{kSizeRaisedToMinimum});
}

// SystemSet "T" opens with the timer box unchecked, and the click checks it. The default button
// resets only the three times, so OK writes "F".
void TestSetUnit::defaultTimes()
{
    TMainForm &form = showForm("CloseLongTimeM=5\nCloseLongTimeS=10\nCloseShortTime=20\nSystemSet=T\n");
    TSetForm &dialog = openDialog();
    QTest::mouseClick(dialog.CheckBoxTimer, Qt::LeftButton);
    QVERIFY(dialog.CheckBoxTimer->isChecked());
    QTest::mouseClick(dialog.DefBtnTimer, Qt::LeftButton);
    QCOMPARE(dialog.EditMin->text(), u"1"_s);
    QCOMPARE(dialog.EditSec->text(), u"30"_s);
    QCOMPARE(dialog.EditShort->text(), u"10"_s);
    QVERIFY(dialog.CheckBoxTimer->isChecked());
    QCOMPARE(boxes(), QStringList());

    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    QCOMPARE((QList<int>{form.CloseLongTimeM, form.CloseLongTimeS, form.CloseShortTime}), (QList<int>{1, 30, 10}));
    QCOMPARE(form.SystemSet, u"F"_s);
}

// Yes also resets the size fields to 515 by 220. No keeps the 640 by 300 from showForm.
void TestSetUnit::defaultColours_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");

    QTest::newRow("yes") << int(Prompts::IDYES) << u"515"_s << u"220"_s;
    QTest::newRow("no") << int(Prompts::IDNO) << u"640"_s << u"300"_s;
}

void TestSetUnit::defaultColours()
{
    QFETCH(int, answer);
    QFETCH(QString, width);
    QFETCH(QString, height);

    // clRed is shown as TColor 0x000000FF. The stored $00FFFF00 is read as 0x00BBGGRR, giving red
    // 0, green 255 and blue 255, which is the pixel checked on page 1.
    TMainForm &form = showForm("FontColor=clRed\nBackColor=$00FFFF00\nFontName=IPAGothic\nFontSize=16\n");
    TSetForm &dialog = openDialog();
    QCOMPARE(dialog.PanelPrewiew->color(), TColor(0x00FFFF00));
    QCOMPARE(dialog.PanelPrewiew->fontColor(), TColor(0x000000FF));
    QCOMPARE(dialog.PanelPrewiew->font().family(), u"IPAGothic"_s);
    QCOMPARE(dialog.PanelPrewiew->font().pointSize(), 16);

    showPage(1);
    const QPoint background(10, 10); // inside the bevel, clear of the caption
    QCOMPARE(dialog.PanelPrewiew->grab().toImage().pixelColor(background), QColor(0, 255, 255));
    // Queued before the click, for the size question it raises.
    m_board.prompter->answer(answer);
    QTest::mouseClick(dialog.DefBtnColor, Qt::LeftButton);
    QCOMPARE(boxes(), QStringList{kAskSizeToo});
    QCOMPARE(dialog.PanelPrewiew->color(), clBtnFace);
    QCOMPARE(dialog.PanelPrewiew->fontColor(), clWindowText);
    QCOMPARE(dialog.PanelPrewiew->font().family(), u"ＭＳ Ｐゴシック"_s);
    QCOMPARE(dialog.PanelPrewiew->font().pointSize(), 12);
    QCOMPARE(dialog.PanelPrewiew->grab().toImage().pixelColor(background), ColorText::ColorToQColor(clBtnFace));
    QCOMPARE(dialog.EditWidth->text(), width);
    QCOMPARE(dialog.EditHeight->text(), height);

    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    QCOMPARE(form.BackColor, u"clBtnFace"_s);
    QCOMPARE(form.FontColor, u"clWindowText"_s);
    QCOMPARE(form.FontName, u"ＭＳ Ｐゴシック"_s);
    QCOMPARE(form.FontSize, u"12"_s);
    QCOMPARE(form.WindowWidth, width);
    QCOMPARE(form.WindowHeight, height);
}

void TestSetUnit::defaultDateAndTime()
{
    TMainForm &form = showForm("DateStyle=3\nTimeStyle=2\ndl1=1\ndl2=1\ndl3=1\ntl1=1\ntl2=1\n");
    TSetForm &dialog = openDialog();
    QVERIFY(dialog.YearCheck->isChecked());
    QVERIFY(dialog.MonthCheck->isChecked());
    QVERIFY(dialog.WeekCheck->isChecked());
    QVERIFY(dialog.SecCheck->isChecked());

    showPage(2);
    QTest::mouseClick(dialog.DefBtnDate, Qt::LeftButton);
    QCOMPARE(dialog.RGDate->itemIndex(), 0);
    QCOMPARE(dialog.RGTime->itemIndex(), 0);
    QVERIFY(!dialog.YearCheck->isChecked());
    QVERIFY(!dialog.MonthCheck->isChecked());
    QVERIFY(!dialog.WeekCheck->isChecked());
    QVERIFY(!dialog.SecCheck->isChecked());

    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    QCOMPARE((QList<int>{form.DateStyle, form.TimeStyle, form.dl1, form.dl2, form.dl3, form.tl1, form.tl2}),
             (QList<int>{1, 1, 0, 0, 0, 0, 0}));
}

// An invalid pick means confirming the colour the picker offers. The written text follows the
// rows: QColor 12,34,56 in hexadecimal is stored as "$00563412", with blue first, while pure red
// is stored as "clRed".
void TestSetUnit::colourDialog_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QColor>("pick"); // invalid: confirm the colour offered
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("back");
    QTest::addColumn<QString>("text");

    // The offered default passes through QColor and back, so the written text is whatever that
    // round trip yields, not necessarily the name "clBtnFace".
    const QString offered = ColorText::ColorToString(ColorText::QColorToColor(ColorText::ColorToQColor(clBtnFace)));
    QTest::newRow("background offered") << u"BgColorBtn"_s << QColor() << true << offered << u"clWindowText"_s;
    QTest::newRow("background picked") << u"BgColorBtn"_s << QColor(0x12, 0x34, 0x56) << true << u"$00563412"_s
                                       << u"clWindowText"_s;
    QTest::newRow("background cancelled")
        << u"BgColorBtn"_s << QColor(0x12, 0x34, 0x56) << false << u"clBtnFace"_s << u"clWindowText"_s;
    QTest::newRow("text picked red") << u"CharColorBtn"_s << QColor(255, 0, 0) << true << u"clBtnFace"_s << u"clRed"_s;
    QTest::newRow("text cancelled") << u"CharColorBtn"_s << QColor(255, 0, 0) << false << u"clBtnFace"_s
                                    << u"clWindowText"_s;
}

void TestSetUnit::colourDialog()
{
    QFETCH(QString, button);
    QFETCH(QColor, pick);
    QFETCH(bool, confirm);
    QFETCH(QString, back);
    QFETCH(QString, text);
    // Guards the start-colour choice below against a row with a misspelt button name.
    if (button != u"BgColorBtn"_s && button != u"CharColorBtn"_s)
        QFAIL(UnknownRow("button", button).constData());

    TMainForm &form = showForm();
    TSetForm &dialog = openDialog();
    showPage(1);
    // No colours are stored, so each picker should start on the default for its button.
    const TColor start = button == u"BgColorBtn"_s ? clBtnFace : clWindowText;
    QColor offered;
    WhenModal<QColorDialog>([&](QColorDialog *picker) {
        offered = picker->currentColor();
        if (pick.isValid())
            picker->setCurrentColor(pick);
        // Either result closes the picker. Cancelling leaves both colours at their defaults, as
        // the cancelled rows expect.
        confirm ? picker->accept() : picker->reject();
    });
    QTest::mouseClick(dialog.findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(offered, ColorText::ColorToQColor(start));

    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    QCOMPARE(form.BackColor, back);
    QCOMPARE(form.FontColor, text);
    QCOMPARE(boxes(), QStringList());
}

// The picker starts on the stored face and size and shows no effect boxes. Bold and italic chosen
// in it are dropped, and only the family and the size reach the preview and the stored fields.
void TestSetUnit::fontDialogGivesFaceAndSizeOnly()
{
    TMainForm &form = showForm("FontName=IPAPGothic\nFontSize=14\n");
    TSetForm &dialog = openDialog();
    showPage(1);
    QFont offered;
    bool effectsOffered = true;
    bool boldChosen = false;
    WhenModal<QFontDialog>([&](QFontDialog *picker) {
        offered = picker->currentFont();
        effectsOffered = false;
        // Any visible check box in the picker counts as an offered effect.
        for (QCheckBox *check : picker->findChildren<QCheckBox *>())
            effectsOffered = effectsOffered || check->isVisible();
        QFont bold(u"DejaVu Sans"_s, 20, QFont::Bold);
        bold.setItalic(true);
        picker->setCurrentFont(bold);
        // Records that the picker itself took the bold font, so a non-bold preview afterwards is
        // the settings dialog's doing.
        boldChosen = picker->currentFont().bold();
        picker->accept();
    });
    QTest::mouseClick(dialog.CharFontBtn, Qt::LeftButton);
    QCOMPARE(offered.family(), u"IPAPGothic"_s);
    QCOMPARE(offered.pointSize(), 14);
    QVERIFY(!effectsOffered);
    QVERIFY(boldChosen);

    const QFont preview = dialog.PanelPrewiew->font();
    QCOMPARE(preview.family(), u"DejaVu Sans"_s);
    QCOMPARE(preview.pointSize(), 20);
    QVERIFY(!preview.bold());
    QVERIFY(!preview.italic());

    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    QCOMPARE(form.FontName, u"DejaVu Sans"_s);
    QCOMPARE(form.FontSize, u"20"_s);
}

void TestSetUnit::cancelledFontDialogChangesNothing()
{
    TMainForm &form = showForm("FontName=IPAPGothic\nFontSize=14\n");
    TSetForm &dialog = openDialog();
    showPage(1);
    // Changes the picker's font and then rejects it. Neither the preview nor the stored font may
    // follow the change.
    WhenModal<QFontDialog>([](QFontDialog *picker) {
        picker->setCurrentFont(QFont(u"IPAGothic"_s, 20));
        picker->reject();
    });
    QTest::mouseClick(dialog.CharFontBtn, Qt::LeftButton);
    QCOMPARE(dialog.PanelPrewiew->font().family(), u"IPAPGothic"_s);
    QCOMPARE(dialog.PanelPrewiew->font().pointSize(), 14);

    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    QCOMPARE(form.FontName, u"IPAPGothic"_s);
    QCOMPARE(form.FontSize, u"14"_s);
}

// Three ways out other than OK: the Cancel button, Escape, and the window's close box.
void TestSetUnit::leavingWithoutOkWritesNothing_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("cancel button") << u"cancel"_s;
    QTest::newRow("escape") << u"escape"_s;
    QTest::newRow("close box") << u"close"_s;
}

void TestSetUnit::leavingWithoutOkWritesNothing()
{
    QFETCH(QString, way);

    // Stored values on every page, so each change below differs from what is stored.
    TMainForm &form = showForm(
        "CloseLongTimeM=3\nCloseLongTimeS=20\nCloseShortTime=15\nSystemSet=T\n"
        "DateStyle=2\ndl2=1\n");
    const QStringList before = fieldsOf(form);
    // Changes something on all three pages: seconds 75 (corrected to 59 with a message), short
    // time 7, the timer box, default colours with the size reset, width 1000, default date and
    // time, and the seconds box. It then leaves without OK.
    const int result = runModal([&](TSetForm &dialog) {
        retype(dialog.EditSec, u"75"_s);
        retype(dialog.EditShort, u"7"_s);
        QTest::mouseClick(dialog.CheckBoxTimer, Qt::LeftButton);
        showPage(1);
        m_board.prompter->answer(Prompts::IDYES);
        QTest::mouseClick(dialog.DefBtnColor, Qt::LeftButton);
        retype(dialog.EditWidth, u"1000"_s);
        showPage(2);
        QTest::mouseClick(dialog.DefBtnDate, Qt::LeftButton);
        QTest::mouseClick(dialog.SecCheck, Qt::LeftButton);
        if (way == u"cancel"_s)
            QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
        else if (way == u"escape"_s)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else if (way == u"close"_s)
            dialog.close();
        else
            QFAIL(UnknownRow("way", way).constData());
    });
    QCOMPARE(result, int(QDialog::Rejected));
    // Not one of the seventeen fields differs from before.
    QCOMPARE(fieldsOf(form), before);
}

void TestSetUnit::fontDialogLocales()
{
    QTest::addColumn<QByteArray>("locale");
    // The C locale gives the plain-name row, the one the existing comment on the Japanese row
    // contrasts with.
    QTest::newRow("C") << QByteArray("C.UTF-8");
    // Family names in Japanese ("IPA Pゴシック"), where a name that is only
    // substituted ("ＭＳ Ｐゴシック") is not in the list.
    QTest::newRow("Japanese") << QByteArray("ja_JP.UTF-8");
}

QMap<QString, QString> TestSetUnit::fontDialogSeen()
{
    QFETCH(QByteArray, locale);
    // The font list follows the locale the process starts with: a child of its own.
    const QByteArray previous = qgetenv("LC_ALL");
    qputenv("LC_ALL", locale);
    // The child is given up to 60000 ms.
    const ChildOutcome outcome = RunTestChild({u"font dialog"_s}, 60000);
    qputenv("LC_ALL", previous);
    QMap<QString, QString> seen;
    // A timeout, a crash or a non-zero exit all return an empty map, and each caller checks for
    // that first.
    if (outcome.timedOut || !outcome.exited || outcome.exitCode != 0)
        return seen;
    for (const QString &line : QString::fromUtf8(outcome.reply).split(u'\n')) {
        // Split at the first '=' only, since values such as the "offered" list contain '|'
        // separators.
        const qsizetype at = line.indexOf(u'=');
        seen.insert(line.left(at), line.mid(at + 1));
    }
    return seen;
}

void TestSetUnit::fontDialogStartsOnTheShownFace()
{
    const QMap<QString, QString> seen = fontDialogSeen();
    QVERIFY2(!seen.isEmpty(), "the child failed");
    // The list selects the family the preview is drawn in, a Japanese
    // Gothic face; confirmed unchanged, the font keeps its name.
    QCOMPARE(seen.value(u"shown writes"_s), u"Japanese"_s);
    // The list's selected row must name the same family the preview was resolved to.
    QCOMPARE(seen.value(u"selected"_s), seen.value(u"shown"_s));
    QCOMPARE(seen.value(u"FontName"_s), u"ＭＳ Ｐゴシック"_s);
}

void TestSetUnit::fontDialogSampleKeepsItsSize()
{
    const QMap<QString, QString> seen = fontDialogSeen();
    QVERIFY2(!seen.isEmpty(), "the child failed");
    // The sample shows a line of text, though the effects group is hidden.
    const QStringList sample = seen.value(u"sample"_s).split(u'x');
    // At least 100 by 20 pixels. A malformed value reads as 0 and fails, printing the raw text.
    QVERIFY2(sample.value(1).toInt() >= 20 && sample.value(0).toInt() >= 100, qPrintable(seen.value(u"sample"_s)));
}

void TestSetUnit::fontDialogOffersNoSymbolFonts()
{
    const QMap<QString, QString> seen = fontDialogSeen();
    QVERIFY2(!seen.isEmpty(), "the child failed");
    // Only families that write Latin or Japanese, and no symbol fonts.
    QVERIFY(seen.value(u"offered"_s).split(u'|').contains(u"DejaVu Sans"_s));
    QCOMPARE(seen.value(u"not for notes"_s), QString());
    QCOMPARE(seen.value(u"symbol fonts"_s), QString());
}

int main(int argc, char *argv[])
{
    // RunChild is passed in as the handler for child runs, such as the one fontDialogSeen starts
    // with "font dialog".
    return TestMainWithChildren<TestSetUnit, QApplication>(argc, argv, RunChild);
}
#include "tst_setunit.moc"
