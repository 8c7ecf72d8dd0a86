// Where the windows open on a desktop of two monitors side by side: LEFT at
// the top-left corner and RIGHT, the primary one. The board window is
// centred on the primary monitor's free area, whatever its stored size; each
// dialog opens centred on its owner's monitor.
#include "about/HelpUnit.h"
#include "board/MainUnit.h"
#include "platform/MessageBoxPrompter.h"
#include "platform/Prompter.h"
#include "settings/SetUnit.h"
#include "support/BoardWindowFixture.h"
#include "support/ModalDialogs.h"
#include "support/UnknownRow.h"
#include "support/WindowFrames.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>
#include <QToolButton>

namespace {

const QRect kRight(1024, 0, 1024, 768);
const QRect kLeft(0, 0, 1024, 768);

QScreen *screenNamed(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

/// A window that moves itself as it is shown, as the program's windows do.
class PlacedWhenShown : public QWidget
{
public:
    explicit PlacedWhenShown(const QRect &place)
        : m_place(place)
    {}

protected:
    void showEvent(QShowEvent *event) override
    {
        setGeometry(m_place);
        QWidget::showEvent(event);
    }

private:
    QRect m_place;
};

} // namespace

class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void boardWindowOnThePrimaryScreen_data();
    void boardWindowOnThePrimaryScreen();
    void dialogsOnTheOwnersScreen_data();
    void dialogsOnTheOwnersScreen();
    void boxesBeforeTheWindowOnThePrimaryScreen_data();
    void boxesBeforeTheWindowOnThePrimaryScreen();

private:
    BoardWindowFixture m_board;
};

void TestPlacement::initTestCase()
{
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QCOMPARE(QGuiApplication::primaryScreen()->name(), QStringLiteral("A-RIGHT"));
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), kRight);
    QVERIFY(screenNamed(QStringLiteral("B-LEFT")));
    QCOMPARE(QGuiApplication::screenAt(QPoint(0, 0))->name(), QStringLiteral("B-LEFT"));

    // The windows place themselves as they are shown. Qt 6.8's offscreen
    // platform leaves a window placed so on RIGHT at 0, 0, where Qt 6.4's and
    // a real X server (Qt 6.4 and 6.8) keep it: nothing here could pass then.
    PlacedWhenShown probe(QRect(kRight.topLeft() + QPoint(100, 100), QSize(200, 100)));
    probe.show();
    QVERIFY(QTest::qWaitForWindowExposed(&probe));
    if (!kRight.contains(probe.frameGeometry()))
        QSKIP(
            "this offscreen platform does not keep a window placed on a second screen as it is "
            "shown; the desktop check desktop_placement_x11 runs these tests on a real X server");
}

void TestPlacement::init()
{
    m_board.setUp(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
}

void TestPlacement::cleanup()
{
    m_board.tearDown();
}

void TestPlacement::boardWindowOnThePrimaryScreen_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QSize>("outer");
    QTest::newRow("designed size") << QByteArray() << QSize(515, 220);
    QTest::newRow("stored 600 x 300") << QByteArray("WindowWidth=600\nWindowHeight=300\n") << QSize(600, 300);
    QTest::newRow("as wide as the screen") << QByteArray("WindowWidth=1024\n") << QSize(1024, 220);
    QTest::newRow("as high as the screen") << QByteArray("WindowHeight=768\n") << QSize(515, 768);
    QTest::newRow("the whole screen") << QByteArray("WindowWidth=1024\nWindowHeight=768\n") << QSize(1024, 768);
    QTest::newRow("wider than the screen") << QByteArray("WindowWidth=1025\n") << QSize(1024, 220);
    QTest::newRow("far larger than the screen")
        << QByteArray("WindowWidth=9999\nWindowHeight=9999\n") << QSize(1024, 768);
}

void TestPlacement::boardWindowOnThePrimaryScreen()
{
    QFETCH(QByteArray, settings);
    QFETCH(QSize, outer);
    m_board.folder->writeSettingsFile("[General]\n" + settings);
    TMainForm &form = m_board.showExposed();
    const QRect frame = form.frameGeometry();
    QCOMPARE(frame.size(), outer);
    QVERIFY2(kRight.contains(frame), FrameText(frame).constData());
    QVERIFY2(CentredIn(frame, kRight), FrameText(frame).constData());
    QCOMPARE(form.screen()->name(), QStringLiteral("A-RIGHT"));
}

void TestPlacement::dialogsOnTheOwnersScreen_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("screen");
    for (const char *dialog : {"TSetForm", "THelpForm"}) {
        QTest::newRow(QByteArray(dialog).append(" on RIGHT").constData())
            << QString::fromLatin1(dialog) << QStringLiteral("A-RIGHT");
        QTest::newRow(QByteArray(dialog).append(" after a move to LEFT").constData())
            << QString::fromLatin1(dialog) << QStringLiteral("B-LEFT");
    }
}

void TestPlacement::dialogsOnTheOwnersScreen()
{
    QFETCH(QString, dialog);
    QFETCH(QString, screen);
    if (dialog != u"TSetForm" && dialog != u"THelpForm")
        QFAIL(UnknownRow("dialog", dialog).constData());
    if (!screenNamed(screen))
        QFAIL(UnknownRow("screen", screen).constData());
    TMainForm &form = m_board.showExposed();
    const QRect area = screenNamed(screen)->availableGeometry();
    if (screen == u"B-LEFT") {
        form.move(100, 100);
        QTRY_COMPARE(form.screen()->name(), screen);
    }
    QRect frame;
    QString shownOn;
    QString opened;
    WhenModal<QDialog>([&](QDialog *shown) {
        opened = QString::fromLatin1(shown->metaObject()->className());
        frame = shown->frameGeometry();
        shownOn = shown->screen()->name();
        shown->reject();
    });
    QTest::mouseClick(dialog == u"TSetForm" ? form.SetBtn : form.HelpBtn, Qt::LeftButton);
    QTRY_COMPARE(opened, dialog);
    QVERIFY2(area.contains(frame), FrameText(frame).constData());
    QVERIFY2(CentredIn(frame, area), FrameText(frame).constData());
    QCOMPARE(shownOn, screen);
}

void TestPlacement::boxesBeforeTheWindowOnThePrimaryScreen_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QPoint>("pointer");
    for (const char *kind : {"question", "error report", "message"}) {
        QTest::newRow(QByteArray(kind).append(", pointer on LEFT").constData())
            << QString::fromLatin1(kind) << kLeft.center();
        QTest::newRow(QByteArray(kind).append(", pointer on RIGHT").constData())
            << QString::fromLatin1(kind) << kRight.center() + QPoint(300, 200);
    }
}

void TestPlacement::boxesBeforeTheWindowOnThePrimaryScreen()
{
    // The restore question and a start-up error come before the board window
    // exists: no owner, the pointer wherever the user left it.
    QFETCH(QString, kind);
    QFETCH(QPoint, pointer);
    Prompts::MessageBoxPrompter boxes;
    Prompts::Prompter::install(&boxes);
    QCursor::setPos(pointer);
    QRect frame;
    QString shownOn;
    WhenModal<QMessageBox>([&](QMessageBox *box) {
        frame = box->frameGeometry();
        shownOn = box->screen()->name();
        box->done(0);
    });
    if (kind == u"question")
        Prompts::MessageBox(QStringLiteral("前回の編集内容が残っています。"), QStringLiteral("下書きの復元"),
                            Prompts::MB_YESNO | Prompts::MB_ICONQUESTION | Prompts::MB_DEFBUTTON2);
    else if (kind == u"error report")
        Prompts::ShowException(QStringLiteral("board.txt を開けません"));
    else if (kind == u"message")
        Prompts::ShowMessage(QStringLiteral("レジストリに書き込めませんでした。"));
    else
        QFAIL(UnknownRow("kind", kind).constData());
    Prompts::Prompter::install(m_board.prompter.get());
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // A known fault, kept visible: on X11, Qt 6.8 moves a box that has no
    // owner back to the monitor under the pointer (at 640 x 480) after the
    // box has centred itself on the primary one.
    if (QGuiApplication::platformName() == u"xcb" && !kRight.contains(pointer))
        QEXPECT_FAIL("", "Qt 6.8 on X11 moves the box to the monitor under the pointer", Abort);
#endif
    QCOMPARE(shownOn, QStringLiteral("A-RIGHT"));
    QVERIFY2(kRight.contains(frame), FrameText(frame).constData());
    QVERIFY2(CentredIn(frame, kRight), FrameText(frame).constData());
}

// Two monitors as the offscreen platform makes them: screens are added in the
// order of their names, and the first is the primary. On the xcb platform the
// X server's own monitors are used (tests/desktop/placement_x11_test.sh makes
// the same two).
int main(int argc, char *argv[])
{
    QTemporaryFile config;
    if (qgetenv("QT_QPA_PLATFORM") != "xcb") {
        if (!config.open())
            return 1;
        config.write(R"({"windowFrameMargins": true, "screens": [
            {"name": "A-RIGHT", "x": 1024, "y": 0, "width": 1024, "height": 768},
            {"name": "B-LEFT", "x": 0, "y": 0, "width": 1024, "height": 768}]})");
        config.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    }
    QApplication app(argc, argv);
    TestPlacement test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_placement.moc"
