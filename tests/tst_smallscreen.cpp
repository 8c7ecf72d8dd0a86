// Where the windows open on one small monitor (640 x 400, a netbook's or a
// remote desktop's): each is centred on the free area and stays wholly on it,
// whatever size the board window was stored with. Where a window cannot fit,
// its frame's top-left corner is the area's, so that its title bar and its
// first controls stay reachable.
#include "board/MainUnit.h"
#include "platform/WindowPlacement.h"
#include "support/BoardWindowFixture.h"
#include "support/ModalDialogs.h"
#include "support/UnknownRow.h"
#include "support/WindowFrames.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>
#include <QToolButton>

namespace {

// The one screen that main() configures for the offscreen platform; the frames below are checked
// against it.
const QRect kScreen(0, 0, 640, 400);

} // namespace

class TestSmallScreen : public QObject
{
    Q_OBJECT

private slots:
    // Each row gets a fresh board at a fixed time, and cleanup() tears it down, so settings
    // written by one row do not carry over.
    void init() { m_board.setUp(QDateTime(QDate(2026, 12, 14), QTime(8, 0))); }
    void cleanup() { m_board.tearDown(); }

    void framePosition_data();
    void framePosition();
    void boardWindow_data();
    void boardWindow();
    void dialogs_data();
    void dialogs();

private:
    BoardWindowFixture m_board;
};

void TestSmallScreen::framePosition_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("corner");
    // A free area that starts 30 pixels down, 370 high. For a 400 x 200 frame, y = 30 + (370 -
    // 200) / 2 = 115, and x = (640 - 400) / 2 = 120. In "odd remainder", (640 - 401) / 2 = 119.5
    // is expected as 119, so halves round down. An axis the frame overflows takes the area's own
    // edge, as in the 0 and 30 corners.
    const QRect panelAbove(0, 30, 640, 370);
    QTest::newRow("fits") << kScreen << QSize(400, 200) << QPoint(120, 100);
    QTest::newRow("odd remainder") << kScreen << QSize(401, 201) << QPoint(119, 99);
    QTest::newRow("as large as the area") << kScreen << QSize(640, 400) << QPoint(0, 0);
    QTest::newRow("wider than the area") << kScreen << QSize(700, 200) << QPoint(0, 100);
    QTest::newRow("higher than the area") << kScreen << QSize(400, 450) << QPoint(120, 0);
    QTest::newRow("larger than the area") << kScreen << QSize(999, 999) << QPoint(0, 0);
    QTest::newRow("below a panel") << panelAbove << QSize(400, 200) << QPoint(120, 115);
    QTest::newRow("higher than below a panel") << panelAbove << QSize(400, 380) << QPoint(120, 30);
}

void TestSmallScreen::framePosition()
{
    QFETCH(QRect, area);
    QFETCH(QSize, outer);
    QFETCH(QPoint, corner);
    // The expected value is the frame's top-left corner, not the client area's.
    QCOMPARE(WindowPlacement::CentredFramePosition(area, outer), corner);
}

void TestSmallScreen::boardWindow_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QSize>("outer");
    // With no stored size, the frame is 515 x 220. A stored size larger than the screen is
    // expected to shrink to exactly 640 x 400.
    QTest::newRow("designed size") << QByteArray() << QSize(515, 220);
    QTest::newRow("as wide as the screen") << QByteArray("WindowWidth=640\n") << QSize(640, 220);
    QTest::newRow("as high as the screen") << QByteArray("WindowHeight=400\n") << QSize(515, 400);
    QTest::newRow("stored for a larger screen")
        << QByteArray("WindowWidth=1024\nWindowHeight=768\n") << QSize(640, 400);
}

void TestSmallScreen::boardWindow()
{
    QFETCH(QByteArray, settings);
    QFETCH(QSize, outer);
    // The settings file is written before showExposed(), so the stored size is already on disk
    // when the window is shown.
    m_board.folder->writeSettingsFile("[General]\n" + settings);
    TMainForm &form = m_board.showExposed();
    const QRect frame = form.frameGeometry();
    QCOMPARE(frame.size(), outer);
    QVERIFY2(kScreen.contains(frame), FrameText(frame).constData());
    QVERIFY2(CentredIn(frame, kScreen), FrameText(frame).constData());
}

void TestSmallScreen::dialogs_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("settings dialog") << QStringLiteral("TSetForm");
    QTest::newRow("about box") << QStringLiteral("THelpForm");
}

void TestSmallScreen::dialogs()
{
    QFETCH(QString, dialog);
    TMainForm &form = m_board.showExposed();
    QRect frame;
    QString opened;
    // The handler is installed before the click. It records the dialog's class and frame, then
    // rejects it so that it closes.
    WhenModal<QDialog>([&](QDialog *shown) {
        opened = QString::fromLatin1(shown->metaObject()->className());
        frame = shown->frameGeometry();
        shown->reject();
    });
    QToolButton *button = nullptr;
    // The row name selects the button that opens that dialog. An unknown name fails the row
    // instead of clicking a null button.
    if (dialog == u"TSetForm")
        button = form.SetBtn;
    else if (dialog == u"THelpForm")
        button = form.HelpBtn;
    else
        QFAIL(UnknownRow("dialog", dialog).constData());
    QTest::mouseClick(button, Qt::LeftButton);
    // Waits until the handler has run, and checks that the expected dialog class opened.
    QTRY_COMPARE(opened, dialog);
    QVERIFY2(kScreen.contains(frame), FrameText(frame).constData());
    QVERIFY2(CentredIn(frame, kScreen), FrameText(frame).constData());
}

// One monitor, with window frames as the offscreen platform draws them.
int main(int argc, char *argv[])
{
    // The platform reads this file when QApplication is created. So it is written, flushed and
    // named in QT_QPA_PLATFORM first, and it lives until qExec() returns.
    QTemporaryFile config;
    if (!config.open())
        return 1;
    // With frame margins on, frameGeometry() includes the window frame, so the tests measure the
    // outer size.
    config.write(R"({"windowFrameMargins": true, "screens": [
        {"name": "SMALL", "x": 0, "y": 0, "width": 640, "height": 400}]})");
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    TestSmallScreen test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_smallscreen.moc"
