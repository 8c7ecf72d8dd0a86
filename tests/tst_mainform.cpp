// The board window as created and shown: its components, layout, caption,
// centring and closing.
#include "Version.h"
#include "about/HelpUnit.h"
#include "board/BoardMemo.h"
#include "board/MainUnit.h"
#include "platform/MessageBoxPrompter.h"
#include "platform/SystemCloseSignals.h"
#include "settings/SetUnit.h"
#include "support/BoardWindowFixture.h"
#include "support/ModalDialogs.h"
#include "support/Screenshot.h"
#include "support/TypeText.h"
#include "support/UnknownRow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <csignal>
#include <functional>

namespace {

// The caption the window is created with; FormShow appends the date to it.
QString designedCaption()
{
    // The version comes from the shared version constant, so the expected caption follows any
    // change to it; the tests use this both as the caption before showing and as the prefix of the
    // dated caption.
    return QStringLiteral("ノテリア   Ver ") + QLatin1StringView(Noteria::kVersion);
}

} // namespace

// Each private slot is a Qt Test function run in declaration order. A slot ending in _data
// supplies the rows for the slot of the same name. init and cleanup run around every row, so each
// test starts from a freshly set-up fixture.
class TestMainForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void components_data();
    void components();
    void speedButtons_data();
    void speedButtons();
    void menuBar();
    void noteMissingPanel();
    void captionIsDatedAtShow_data();
    void captionIsDatedAtShow();
    void centredAtFirstShow();
    void windowIconOnceShown();
    void minimumOuterSize();
    void storedSizeIsKeptWithinTheScreen_data();
    void storedSizeIsKeptWithinTheScreen();
    void wideningKeepsGroupsAtTheirEdges();
    void closeFromDisplayModeSavesSettings();
    void screenshots();
    void closeFromEditMode_data();
    void closeFromEditMode();
    void closeFromTheSystem_data();
    void closeFromTheSystem();

private:
    // The fixture is shared by every test and re-initialised per row; it supplies the controllable
    // clock, the temporary folder with the settings and note files, the scripted prompter and the
    // window that show() creates.
    BoardWindowFixture m_board;
};

void TestMainForm::init()
{
    // The clock starts at 1999-06-12 08:30 with Japanese regional settings, so dated captions and
    // countdown ticks are reproducible; captionIsDatedAtShow overrides both for its own rows.
    m_board.setUp(QDateTime(QDate(1999, 6, 12), QTime(8, 30)), BoardWindowFixture::JapaneseRegionalSettings);
}

void TestMainForm::cleanup()
{
    // Undoing the set-up after each row keeps files, clock and installed prompter from leaking
    // into the next row.
    m_board.tearDown();
}

void TestMainForm::components_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parentName");
    const QString client = QStringLiteral("ClientArea");
    // Class names are compared through the meta-object, so every custom class listed here must
    // carry Q_OBJECT. The parent column checks the nesting, for example ExitBtn inside PanelBtnR,
    // inside PanelBtn, inside ClientArea, while the menus, actions and timer hang directly off the
    // window.
    const struct
    {
        const char *name, *kind, *parent;
    } rows[] = {
        {"BevelTop", "TopLineBevel", "ClientArea"},
        {"PanelBtn", "QWidget", "ClientArea"},
        {"Bevel1", "TopLineBevel", "PanelBtn"},
        {"PanelBtnR", "QWidget", "PanelBtn"},
        {"ExitBtn", "SpeedButton", "PanelBtnR"},
        {"EditBtn", "SpeedButton", "PanelBtnR"},
        {"SetBtn", "SpeedButton", "PanelBtnR"},
        {"PanelBtnL", "QWidget", "PanelBtn"},
        {"HelpBtn", "SpeedButton", "PanelBtnL"},
        {"DiaryBtn", "SpeedButton", "PanelBtnL"},
        {"PanelTool", "QWidget", "ClientArea"},
        {"Bevel2", "TopLineBevel", "PanelTool"},
        {"PanelToolR", "QWidget", "PanelTool"},
        {"InsertDateBtn", "SpeedButton", "PanelToolR"},
        {"InsertTimeBtn", "SpeedButton", "PanelToolR"},
        {"PanelToolL", "QWidget", "PanelTool"},
        {"SaveBtn", "SpeedButton", "PanelToolL"},
        {"CancelBtn", "SpeedButton", "PanelToolL"},
        {"TrashBtn", "SpeedButton", "PanelToolL"},
        {"MainMemo", "BoardMemo", "ClientArea"},
        {"PanelNoFile", "QLabel", "ClientArea"},
        {"MainMenu1", "BoardMenuBar", "MainForm"},
        {"BoardMenu", "QMenu", "MainForm"},
        {"BoardSave", "QAction", "MainForm"},
        {"BoardCancel", "QAction", "MainForm"},
        {"N1", "QAction", "MainForm"},
        {"BoardDelete", "QAction", "MainForm"},
        {"EditMenu", "QMenu", "MainForm"},
        {"EditDate", "QAction", "MainForm"},
        {"EditTime", "QAction", "MainForm"},
        {"HelpMenu", "QMenu", "MainForm"},
        {"HelpHelp", "QAction", "MainForm"},
        {"TimerMsg", "QAction", "MainForm"},
        {"Timer1", "QTimer", "MainForm"},
    };
    // Each row is named after its object, so a failing row names the component at fault.
    for (const auto &row : rows)
        QTest::newRow(row.name) << row.name << row.kind << row.parent;
}

void TestMainForm::components()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, parentName);
    TMainForm form;
    // The form is only constructed, never shown. findChildren searches recursively, and demanding
    // exactly one match also proves that the object name is unique in the window.
    const auto matches = form.findChildren<QObject *>(name);
    QCOMPARE(matches.size(), 1);
    QObject *component = matches.first();
    QCOMPARE(QString::fromLatin1(component->metaObject()->className()), className);
    // This checks the parent's object name only, which is why the window itself must be named
    // MainForm and its central widget ClientArea.
    QCOMPARE(component->parent()->objectName(), parentName);
}

// The geometries are relative to each button's own panel. Buttons of one group sit side by side:
// 100-wide buttons at x 3, 103 and 203; 75-wide ones at 5 and 80; 115-wide ones at 3, 118 and 233.
// An empty ownDisabledGlyph means the row only checks that the disabled image differs from the
// normal one.
void TestMainForm::speedButtons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("ownDisabledGlyph"); // the greyed copy, where the button has one
    QTest::newRow("ExitBtn") << "ExitBtn" << QRect(203, 3, 100, 25) << "閉じる(&X)"
                             << "掲示板を閉じます。（[ESC]キーでも可能）" << QString("");
    QTest::newRow("EditBtn") << "EditBtn" << QRect(103, 3, 100, 25) << "内容編集(&E)"
                             << "掲示板の内容を編集します。（[Return]キーでも可能）" << QString(":/edit-disabled.svg");
    QTest::newRow("SetBtn") << "SetBtn" << QRect(3, 3, 100, 25) << "設定(&S)"
                            << "掲示板表示などの各種設定を行います。" << QString(":/settings-disabled.svg");
    QTest::newRow("HelpBtn") << "HelpBtn" << QRect(3, 3, 100, 25) << "ヘルプ(&H)"
                             << "ヘルプとバージョン情報を表示します。" << QString("");
    QTest::newRow("DiaryBtn") << "DiaryBtn" << QRect(103, 3, 100, 25) << "日記を書く(&F)"
                              << "「Tsuzurin」を起動します。" << QString("");
    QTest::newRow("InsertDateBtn") << "InsertDateBtn" << QRect(5, 3, 75, 25) << "日付(&D)"
                                   << "現在の日付を挿入します。" << QString(":/date-disabled.svg");
    QTest::newRow("InsertTimeBtn") << "InsertTimeBtn" << QRect(80, 3, 75, 25) << "時間(&T)"
                                   << "現在の時刻を挿入します。" << QString(":/time-disabled.svg");
    QTest::newRow("SaveBtn") << "SaveBtn" << QRect(3, 3, 115, 25) << "保存して終了(&S)"
                             << "編集内容を保存して、掲示板表示画面へ戻ります。" << QString(":/save-disabled.svg");
    QTest::newRow("CancelBtn") << "CancelBtn" << QRect(118, 3, 115, 25) << "破棄して終了(&C)"
                               << "編集内容を保存せずに、掲示板表示画面へ戻ります。"
                               << QString(":/cancel-disabled.svg");
    QTest::newRow("TrashBtn") << "TrashBtn" << QRect(233, 3, 115, 25) << "掲示板を削除(&X)"
                              << "掲示板の内容を全て削除します。" << QString(":/trash-disabled.svg");
}

void TestMainForm::speedButtons()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QString, ownDisabledGlyph);
    TMainForm form;
    auto *button = form.findChild<QToolButton *>(name);
    QVERIFY(button);
    QCOMPARE(button->geometry(), geometry);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->toolTip(), hint);
    // With NoFocus, clicking a button does not take keyboard focus from whatever widget holds it.
    QVERIFY(button->autoRaise());
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    // Both pixmaps are rendered at the button's own icon size, so the comparison with the resource
    // image below uses the same scale.
    const QSize glyph = button->iconSize();
    const QImage normal = button->icon().pixmap(glyph, QIcon::Normal).toImage();
    const QImage disabled = button->icon().pixmap(glyph, QIcon::Disabled).toImage();
    QVERIFY(!normal.isNull());
    QVERIFY(!disabled.isNull());
    // This holds both for a generated greyed icon and for a button's own disabled copy.
    QVERIFY(normal != disabled);
    // A button with a greyed copy of its own shows that copy when disabled.
    if (!ownDisabledGlyph.isEmpty())
        QCOMPARE(disabled, QIcon(ownDisabledGlyph).pixmap(glyph).toImage());
}

void TestMainForm::menuBar()
{
    TMainForm form;
    // menuBar() returning MainMenu1 shows that the window installed that bar as its own menu bar.
    QCOMPARE(form.menuBar(), form.MainMenu1);
    // The menus join the bar with edit mode, in front of the countdown.
    QCOMPARE(form.MainMenu1->actions(), QList<QAction *>{form.TimerMsg});
    // 'E' switches to edit mode; the menus must precede the countdown item in exactly this order.
    form.SetBoardMode(u'E');
    QCOMPARE(form.MainMenu1->actions(),
             (QList<QAction *>{form.BoardMenu->menuAction(), form.EditMenu->menuAction(), form.HelpMenu->menuAction(),
                               form.TimerMsg}));
    // Back in display mode without a countdown ("F"), the hidden item leaves
    // the bar too, so that its access key cannot shadow another.
    form.SetBoardMode(u'M');
    // After 'M' the bar holds no actions at all, not even the countdown item added at
    // construction.
    QVERIFY(form.MainMenu1->actions().isEmpty());
    QCOMPARE(form.BoardMenu->title(), QStringLiteral("掲示板(&B)"));
    QCOMPARE(form.EditMenu->title(), QStringLiteral("編集支援(&E)"));
    QCOMPARE(form.HelpMenu->title(), QStringLiteral("ヘルプ(&H)"));
    QCOMPARE(form.TimerMsg->text(), QStringLiteral("[TimerMessage]"));
    QCOMPARE(form.BoardMenu->actions(),
             (QList<QAction *>{form.BoardSave, form.BoardCancel, form.N1, form.BoardDelete}));
    // N1 only counts as a separator when it sits between the save, cancel and delete items in this
    // order.
    QVERIFY(form.N1->isSeparator());
    QCOMPARE(form.BoardSave->text(), QStringLiteral("編集内容を保存(&S)"));
    QCOMPARE(form.BoardCancel->text(), QStringLiteral("編集内容を破棄(&C)"));
    QCOMPARE(form.BoardDelete->text(), QStringLiteral("掲示板内容を削除(&X)"));
    QCOMPARE(form.EditMenu->actions(), (QList<QAction *>{form.EditDate, form.EditTime}));
    QCOMPARE(form.EditDate->text(), QStringLiteral("日付挿入(&D)"));
    QCOMPARE(form.EditTime->text(), QStringLiteral("時刻挿入(&T)"));
    QCOMPARE(form.HelpMenu->actions(), QList<QAction *>{form.HelpHelp});
    QCOMPARE(form.HelpHelp->text(), QStringLiteral("ヘルプ／バージョン情報(&H)"));
    QCOMPARE(form.BoardSave->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    QCOMPARE(form.EditDate->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
    QCOMPARE(form.EditTime->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));
    // The timer is not running on a constructed but unshown window, and it ticks once per second
    // when started.
    QVERIFY(!form.Timer1->isActive());
    QCOMPARE(form.Timer1->interval(), 1000);
}

void TestMainForm::noteMissingPanel()
{
    TMainForm form;
    QCOMPARE(form.PanelNoFile->text(), QStringLiteral("表示するメッセージはありません。"));
    // The panel keeps this fixed place; wideningKeepsGroupsAtTheirEdges checks that it does not
    // move when the window grows.
    QCOMPARE(form.PanelNoFile->geometry(), QRect(24, 24, 265, 41));
    QCOMPARE(form.PanelNoFile->font().pixelSize(), 16);
    QCOMPARE(form.font().pixelSize(), 12);
    QCOMPARE(form.font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
}

// The year, month and day part keeps its fixed form in every row; only the weekday name follows
// the regional settings. The Finnish and English rows show that the name is the standalone form
// for that locale.
void TestMainForm::captionIsDatedAtShow_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("caption");
    const QLocale japan(QLocale::Japanese, QLocale::Japan);
    const QString caption = designedCaption();
    QTest::newRow("1999-06-12") << QDate(1999, 6, 12) << japan
                                << caption + QStringLiteral("   --- ［1999年6月12日土曜日］");
    QTest::newRow("2000-01-01") << QDate(2000, 1, 1) << japan
                                << caption + QStringLiteral("   --- ［2000年1月1日土曜日］");
    // The day's name stands on its own: not "lauantaina" ("on Saturday").
    QTest::newRow("Finnish") << QDate(1999, 6, 12) << QLocale(QLocale::Finnish, QLocale::Finland)
                             << caption + QStringLiteral("   --- ［1999年6月12日lauantai］");
    QTest::newRow("English") << QDate(1999, 6, 12) << QLocale(QLocale::English, QLocale::UnitedStates)
                             << caption + QStringLiteral("   --- ［1999年6月12日Saturday］");
}

void TestMainForm::captionIsDatedAtShow()
{
    QFETCH(QDate, today);
    QFETCH(QLocale, locale);
    QFETCH(QString, caption);
    // The regional settings must be set before the form is constructed and shown, because the
    // caption is dated at show.
    DateTimeText::SetCurrentRegionalSettings(RegionalSettings::fromLocale(locale));
    // The clock is set to 23:59:59 so that the two-second advance below crosses into the next day.
    m_board.clock->set(QDateTime(today, QTime(23, 59, 59)));
    TMainForm form;
    // Before show the caption is still the undated one.
    QCOMPARE(form.windowTitle(), designedCaption());
    form.show();
    QCOMPARE(form.windowTitle(), caption);
    // A run across midnight keeps the date of its start.
    m_board.clock->advanceMs(2000);
    // The tick handler is called directly instead of waiting for the real timer. The clock now
    // reads 00:00:01 of the next day, yet the caption must keep the start date.
    form.Timer1Timer();
    QCOMPARE(form.windowTitle(), caption);
}

void TestMainForm::centredAtFirstShow()
{
    // The odd sizes make the halving below truncate. On a 1920×1080 screen the expected top-left
    // is (659, 389), from (1920−601)/2 and (1080−301)/2.
    m_board.folder->writeSettingsFile("[General]\nWindowWidth=601\nWindowHeight=301\n");
    TMainForm &form = m_board.show();
    const QRect screen = form.screen()->geometry();
    QCOMPARE(form.outerSize(), QSize(601, 301));
    // Centring uses the full screen geometry, not the available area, and places the frame, not
    // the client area.
    QCOMPARE(form.frameGeometry().topLeft(),
             QPoint(screen.x() + (screen.width() - 601) / 2, screen.y() + (screen.height() - 301) / 2));
}

void TestMainForm::windowIconOnceShown()
{
    TMainForm &form = m_board.show();
    // QTRY_VERIFY keeps polling until its timeout, so the icon may be set some time after show.
    QTRY_VERIFY(!form.windowIcon().isNull());
    const QSize size(32, 32);
    // The icons are compared as rendered 32×32 images, since QIcon objects cannot be compared
    // directly.
    QCOMPARE(form.windowIcon().pixmap(size).toImage(), QIcon(QStringLiteral(":/noteria.svg")).pixmap(size).toImage());
}

void TestMainForm::minimumOuterSize()
{
    m_board.folder->writeSettingsFile("[General]\nWindowWidth=400\nWindowHeight=100\n");
    TMainForm &form = m_board.show();
    // Stored sizes below 515×220 are raised to it on show, and later calls to setOuterSize are
    // clamped the same way.
    QCOMPARE(TMainForm::minimumOuterSize(), QSize(515, 220));
    QCOMPARE(form.outerSize(), QSize(515, 220));
    form.setOuterSize(QSize(300, 100));
    QCOMPARE(form.outerSize(), QSize(515, 220));
}

void TestMainForm::storedSizeIsKeptWithinTheScreen_data()
{
    QTest::addColumn<QByteArray>("width");
    QTest::addColumn<QByteArray>("height");
    QTest::newRow("both huge") << QByteArray("100000") << QByteArray("100000");
    QTest::newRow("too wide") << QByteArray("9999") << QByteArray("300");
    QTest::newRow("too high") << QByteArray("600") << QByteArray("9999");
    QTest::newRow("fits") << QByteArray("601") << QByteArray("301");
}

void TestMainForm::storedSizeIsKeptWithinTheScreen()
{
    QFETCH(QByteArray, width);
    QFETCH(QByteArray, height);
    m_board.folder->writeSettingsFile("[General]\nWindowWidth=" + width + "\nWindowHeight=" + height + "\n");
    TMainForm &form = m_board.showExposed();
    const QRect available = form.screen()->availableGeometry();
    // Each dimension is capped separately. A stored 9999×300 on an available area of 1920×1040
    // gives 1920×300, while 601×301 fits and stays as stored.
    const QSize expected = QSize(width.toInt(), height.toInt()).boundedTo(available.size());

    QCOMPARE(form.outerSize(), expected);
    QVERIFY(available.contains(form.frameGeometry()));
    // These are the four display-mode buttons; each must lie wholly inside the available area, not
    // merely the frame.
    for (const QToolButton *button : {form.ExitBtn, form.EditBtn, form.SetBtn, form.HelpBtn})
        QVERIFY(available.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));

    // The stored size stays the user's; only the window is kept on the screen.
    QCOMPARE(form.WindowWidth, QString::fromLatin1(width));
    QCOMPARE(form.WindowHeight, QString::fromLatin1(height));
    // Closing writes the settings, and the file must still hold the stored values rather than the
    // clamped window size.
    form.close();
    const QByteArray saved = m_board.folder->readFile(QStringLiteral(".config/mivaro/Noteria.conf"));
    QVERIFY(saved.contains("WindowWidth=" + width + "\n"));
    QVERIFY(saved.contains("WindowHeight=" + height + "\n"));
}

void TestMainForm::wideningKeepsGroupsAtTheirEdges()
{
    TMainForm &form = m_board.show();
    // Processing events lets the layout settle before any positions are read.
    QCoreApplication::processEvents();
    // Maps a widget's rectangle into window coordinates, so positions inside nested panels can be
    // compared with the window's width.
    const auto inForm = [&](QWidget *w) { return QRect(w->mapTo(&form, QPoint()), w->size()); };
    const int memoHeight = form.MainMemo->height();
    const int formHeight = form.height();
    QCOMPARE(inForm(form.ExitBtn).right(), form.width() - 2);

    form.resize(800, 400);
    QCoreApplication::processEvents();
    // QRect::right is left plus width minus one: an 800-wide window gives 799, and the button ends
    // one pixel inside that at 798.
    QCOMPARE(inForm(form.ExitBtn).right(), 800 - 2);
    // The right group is 304 wide and anchored to the right edge: it starts at 496, SetBtn at x 3
    // within it gives 499, and ExitBtn ending at 302 within it gives 798.
    QCOMPARE(inForm(form.SetBtn).left(), 800 - 304 + 3);
    QCOMPARE(inForm(form.HelpBtn).left(), 3);
    QCOMPARE(inForm(form.DiaryBtn).left(), 103);
    // The button panel spans the full width, keeps its 32-pixel height and sits at the bottom
    // edge, row 399.
    QCOMPARE(form.PanelBtn->width(), 800);
    QCOMPARE(form.PanelBtn->height(), 32);
    QCOMPARE(inForm(form.PanelBtn).bottom(), 399);
    QCOMPARE(form.MainMemo->width(), 800);
    // All of the added height goes to the note; the other strips keep their height.
    QCOMPARE(form.MainMemo->height(), memoHeight + 400 - formHeight);
    QCOMPARE(form.PanelNoFile->geometry(), QRect(24, 24, 265, 41));

    form.SetBoardMode(QLatin1Char('E'));
    // In edit mode the tool strip takes the same edge rules: insert buttons anchored right, save
    // group anchored left.
    QCOMPARE(inForm(form.InsertTimeBtn).right(), 800 - 3);
    QCOMPARE(inForm(form.SaveBtn).left(), 3);
    QCOMPARE(form.PanelTool->height(), 32);
}

void TestMainForm::closeFromDisplayModeSavesSettings()
{
    TMainForm &form = m_board.show();
    // No settings file exists before the close, so its existence afterwards proves that the Exit
    // button wrote it.
    QVERIFY(!QFile::exists(m_board.folder->settingsFile()));
    QTest::mouseClick(form.ExitBtn, Qt::LeftButton);
    QVERIFY(!form.isVisible());
    QVERIFY(QFile::exists(m_board.folder->settingsFile()));
    // Closing from display mode asks nothing.
    QVERIFY(m_board.prompter->boxes().isEmpty());
}

void TestMainForm::closeFromEditMode_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    // The answer is stored as an int because the prompter takes a plain int code.
    QTest::newRow("yes") << int(Prompts::IDYES) << true;
    QTest::newRow("no") << int(Prompts::IDNO) << false;
}

void TestMainForm::closeFromEditMode()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    TMainForm &form = m_board.show();
    // A change made in the settings dialog during the run: auto-close on.
    WhenModal<TSetForm>([](TSetForm *settings) {
        // Clearing this box and pressing BitBtn1 results in SystemSet becoming "T", as checked
        // next.
        settings->CheckBoxTimer->setChecked(false);
        QTest::mouseClick(settings->BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(form.SetBtn, Qt::LeftButton);
    QCOMPARE(form.SystemSet, QStringLiteral("T"));
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    TypeText(form.MainMemo, QStringLiteral("下書き"));
    // The scripted answer is queued before the close so the question is answered without blocking.
    m_board.prompter->answer(answer);

    form.close(); // the title bar's close box

    // Exactly one question appears, whether the answer closes the window or not.
    QCOMPARE(m_board.prompter->boxes().size(), 1);
    const auto box = m_board.prompter->boxes().first();
    QCOMPARE(box.text, QStringLiteral("編集作業中ですが、強制終了しますか？（変更内容は破棄されます）"));
    QCOMPARE(box.caption, QStringLiteral("終了確認"));
    QCOMPARE(box.flags, 0x24u);
    QCOMPARE(form.isVisible(), !closes);
    // The typed draft is never written to the note file under either answer.
    QVERIFY(!QFile::exists(m_board.folder->filePath(QStringLiteral("board.txt"))));
    if (closes) {
        // The question speaks of the note only: the settings are kept.
        QVERIFY(m_board.folder->readFile(QStringLiteral(".config/mivaro/Noteria.conf")).contains("SystemSet=T"));
    } else {
        // When the close is refused nothing is saved yet, and the draft and edit mode remain as
        // they were.
        QVERIFY(!QFile::exists(m_board.folder->settingsFile()));
        QVERIFY(form.isEditMode());
        QCOMPARE(form.MainMemo->toPlainText(), QStringLiteral("下書き"));
    }
}

void TestMainForm::closeFromTheSystem_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("realBoxes"); // real message boxes, not the scripted answers
    // Every signal is tried in both display and edit mode, giving six rows; the modal states use a
    // single signal each.
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        const char *name = signal == SIGTERM ? "SIGTERM" : signal == SIGHUP ? "SIGHUP" : "SIGINT";
        QTest::addRow("%s, display mode", name) << signal << "display" << false;
        QTest::addRow("%s, edit mode", name) << signal << "edit" << false;
    }
    QTest::newRow("settings dialog open") << SIGTERM << "settings dialog" << false;
    QTest::newRow("about box open") << SIGTERM << "about box" << false;
    QTest::newRow("edit menu open") << SIGTERM << "menu" << false;
    // In the three question rows the real message-box prompter runs, so the signal arrives while a
    // real QMessageBox is open.
    QTest::newRow("close question open") << SIGTERM << "close question" << true;
    QTest::newRow("delete question open") << SIGHUP << "delete question" << true;
    QTest::newRow("empty-note warning open") << SIGINT << "empty warning" << true;
}

void TestMainForm::closeFromTheSystem()
{
    QFETCH(int, signal);
    QFETCH(QString, state);
    QFETCH(bool, realBoxes);
    m_board.folder->writeFile(QStringLiteral("board.txt"), "note");
    m_board.folder->writeSettingsFile("[General]\nSystemSet=T\nFontSize=14\n");
    // Declared before the scope guard so that the guard, destroyed first, uninstalls this prompter
    // before it goes away, even when a check fails early.
    Prompts::MessageBoxPrompter messageBoxes; // installed as main() installs it
    if (realBoxes) {
        // Dropping the scripted prompter makes it null, which the check at the end of the test
        // relies on.
        m_board.prompter.reset();
        Prompts::Prompter::install(&messageBoxes);
    }
    const auto uninstall = qScopeGuard([realBoxes] {
        if (realBoxes)
            Prompts::Prompter::install(nullptr);
    });
    // Wired as the program wires it.
    TMainForm *form = nullptr;
    // The handler captures form by reference and reads it only when a signal arrives, so form must
    // be assigned, as it is two lines down, before any raise.
    const SystemCloseSignals closeSignals([&form] { form->closeFromSystem(); });
    QVERIFY(m_board.showActive());
    form = m_board.form.get();
    // Changed during the run, as the settings dialog would.
    form->FontSize = QStringLiteral("16");

    // Each modal state raises the signal from inside the open dialog or box, so the close must get
    // past it.
    const auto raise = [signal](QWidget *) { ::raise(signal); };
    // Every state except display, settings dialog and about box first enters edit mode and types a
    // draft after the existing note.
    if (state != u"display" && state != u"settings dialog" && state != u"about box") {
        QTest::mouseClick(form->EditBtn, Qt::LeftButton);
        form->MainMemo->moveCursor(QTextCursor::End);
        TypeText(form->MainMemo, QStringLiteral("・下書き"));
    }
    if (state == u"display" || state == u"edit") {
        ::raise(signal);
    } else if (state == u"settings dialog") {
        WhenModal<TSetForm>(raise);
        QTest::mouseClick(form->SetBtn, Qt::LeftButton);
    } else if (state == u"about box") {
        WhenModal<THelpForm>(raise);
        QTest::mouseClick(form->HelpBtn, Qt::LeftButton);
    } else if (state == u"menu") {
        // Alt+E is sent to the focused widget to open the edit menu through its access key;
        // polling waits until the popup is really visible.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(form->EditMenu->isVisible());
        ::raise(signal);
    } else if (state == u"close question") {
        WhenModal<QMessageBox>(raise);
        form->close(); // the title bar's close box: the question opens
    } else if (state == u"delete question") {
        WhenModal<QMessageBox>(raise);
        QTest::mouseClick(form->TrashBtn, Qt::LeftButton);
    } else if (state == u"empty warning") {
        // An empty note followed by Save is what brings up the warning box.
        form->MainMemo->clear();
        WhenModal<QMessageBox>(raise);
        QTest::mouseClick(form->SaveBtn, Qt::LeftButton);
    } else {
        // An unrecognised state fails the row rather than passing without raising anything.
        QFAIL(UnknownRow("state", state).constData());
    }

    // Polling is needed because the close may complete only after the open dialog or popup has
    // unwound.
    QTRY_VERIFY(!form->isVisible());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!QApplication::activePopupWidget());
    // The settings of the run are saved; the note stays as it was on disk.
    const QByteArray settings = m_board.folder->readFile(QStringLiteral(".config/mivaro/Noteria.conf"));
    // QVERIFY2 prints the saved file when the check fails.
    QVERIFY2(settings.contains("FontSize=16\n"), settings.constData());
    QVERIFY(settings.contains("SystemSet=T\n"));
    // The draft typed in edit mode is discarded; the note on disk is unchanged.
    QCOMPARE(m_board.folder->readFile(QStringLiteral("board.txt")), QByteArray("note"));
    // In the rows with real boxes the scripted prompter was reset and is null, so its log is
    // checked only when it is still present.
    if (m_board.prompter)
        QVERIFY(m_board.prompter->boxes().isEmpty());
}

void TestMainForm::screenshots()
{
    // Without screenshots requested, the test is skipped rather than failed.
    if (!ScreenshotsWanted())
        QSKIP("pictures only: cmake --build --preset debug --target screenshots");
    m_board.folder->writeFile(QStringLiteral("board.txt"),
                              "今日の予定\r\n・9時 朝会\r\n・14時 歯医者（保険証を忘れずに）\r\n\r\nBuy milk.");
    m_board.folder->writeSettingsFile("[General]\nSystemSet=T\nFontSize=12\n");
    TMainForm &form = m_board.show();
    // One second plus a direct tick gives the countdown its first caption before the picture is
    // taken.
    m_board.clock->advanceMs(1000);
    form.Timer1Timer();
    QCoreApplication::processEvents();
    SaveScreenshot(&form, QStringLiteral("board-display"));
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    QCoreApplication::processEvents();
    SaveScreenshot(&form, QStringLiteral("board-edit"));
    // The note file is removed before the cancel, so returning to display mode finds no note and
    // shows the empty-board panel.
    m_board.folder->removeFile(QStringLiteral("board.txt"));
    form.CancelBtnClick();
    QCoreApplication::processEvents();
    SaveScreenshot(&form, QStringLiteral("board-no-note"));
    QVERIFY(form.PanelNoFile->isVisible());
}

// QTEST_MAIN supplies main, creating the QApplication that every widget test here needs.
QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
