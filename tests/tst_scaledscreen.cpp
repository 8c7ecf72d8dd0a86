// A laptop's screen at 150 %: 1366 x 768 device pixels, 911 x 512 logical
// ones. A stored size larger than the screen is cut down to show the window
// wholly on it, counted in device pixels; the cut size is for showing only,
// and the settings dialog's OK keeps the stored one unless the user changed
// the size fields.
#include "board/MainUnit.h"
#include "platform/Prompter.h"
#include "settings/SetUnit.h"
#include "support/BoardWindowFixture.h"
#include "support/ModalDialogs.h"
#include "support/ScriptedPrompter.h"
#include "support/UnknownRow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryFile>
#include <QTest>
#include <QToolButton>

namespace {

constexpr qreal kScale = 1.5;
const QSize kDeviceScreen(1366, 768);
// The offscreen platform's frame: two device pixels on every side.
constexpr int kDeviceFrame = 2 + 2;

/// The window's outer size in device pixels: Qt makes a logical client size
/// into device pixels as this does, and the frame is the platform's own.
QSize DeviceOuterSize(const QWidget &window)
{
    return window.size() * window.devicePixelRatioF() + QSize(kDeviceFrame, kDeviceFrame);
}

QString StoredValue(const QString &settingsFile, const QString &name)
{
    return QSettings(settingsFile, QSettings::IniFormat).value(name).toString();
}

} // namespace

class TestScaledScreen : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_board.setUp(QDateTime(QDate(2026, 12, 15), QTime(8, 0))); }
    void cleanup() { m_board.tearDown(); }

    void screenIsScaled();
    void storedSizeCutToFit_data();
    void storedSizeCutToFit();
    void okKeepsStoredSize_data();
    void okKeepsStoredSize();

private:
    BoardWindowFixture m_board;
};

void TestScaledScreen::screenIsScaled()
{
    TMainForm &form = m_board.showExposed();
    QCOMPARE(form.devicePixelRatioF(), kScale);
    QCOMPARE(form.screen()->size(), QSize(911, 512));
}

void TestScaledScreen::storedSizeCutToFit_data()
{
    QTest::addColumn<QSize>("stored");
    QTest::newRow("for a 1920 x 1080 screen at 100 %") << QSize(1920, 1080);
    QTest::newRow("1300 x 700") << QSize(1300, 700);
    QTest::newRow("the screen's logical size") << QSize(911, 512);
    QTest::newRow("too high only") << QSize(600, 600);
}

void TestScaledScreen::storedSizeCutToFit()
{
    QFETCH(QSize, stored);
    m_board.folder->writeSettingsFile(QStringLiteral("[General]\nWindowWidth=%1\nWindowHeight=%2\n")
                                          .arg(stored.width())
                                          .arg(stored.height())
                                          .toUtf8());
    TMainForm &form = m_board.showExposed();
    const QSize device = DeviceOuterSize(form);
    QVERIFY2(device.width() <= kDeviceScreen.width() && device.height() <= kDeviceScreen.height(),
             QByteArray::number(device.width()) + " x " + QByteArray::number(device.height()));
    // Cut by no more than the roundings need.
    QVERIFY2(device.height() >= kDeviceScreen.height() - 4, QByteArray::number(device.height()));
    if (stored.width() >= 911)
        QVERIFY2(device.width() >= kDeviceScreen.width() - 4, QByteArray::number(device.width()));
    else
        QCOMPARE(form.outerSize().width(), stored.width());
    QVERIFY(form.screen()->availableGeometry().contains(form.frameGeometry()));
}

void TestScaledScreen::okKeepsStoredSize_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("stays");
    QTest::newRow("colour only") << QStringLiteral("colour") << true;
    QTest::newRow("nothing") << QStringLiteral("nothing") << true;
    QTest::newRow("width typed") << QStringLiteral("width") << false;
    QTest::newRow("window resized before") << QStringLiteral("resized") << false;
}

void TestScaledScreen::okKeepsStoredSize()
{
    QFETCH(QString, change);
    QFETCH(bool, stays);
    m_board.folder->writeSettingsFile("[General]\nWindowWidth=1300\nWindowHeight=700\nBackColor=clYellow\n");
    TMainForm &form = m_board.showExposed();
    if (change == u"resized") {
        // As a drag of the frame leaves it.
        form.resize(700, 400);
        QTRY_COMPARE(form.size(), QSize(700, 400));
    }
    QSize expected(1300, 700);
    WhenModal<TSetForm>([&](TSetForm *dialog) {
        if (change == u"colour") {
            m_board.prompter->answer(Prompts::IDNO);
            QTest::mouseClick(dialog->DefBtnColor, Qt::LeftButton);
        } else if (change == u"width") {
            dialog->EditWidth->setFocus();
            dialog->EditWidth->selectAll();
            QTest::keyClicks(dialog->EditWidth, QStringLiteral("800"));
            expected = QSize(800, dialog->EditHeight->text().toInt());
        } else if (change == u"resized") {
            expected = form.outerSize();
        } else if (change != u"nothing") {
            QFAIL(UnknownRow("change", change).constData());
        }
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(form.SetBtn, Qt::LeftButton);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(form.BackColor == QStringLiteral("clBtnFace"), change == u"colour");
    QVERIFY(form.close());

    const QString file = m_board.folder->settingsFile();
    QCOMPARE(StoredValue(file, QStringLiteral("WindowWidth")), QString::number(expected.width()));
    QCOMPARE(StoredValue(file, QStringLiteral("WindowHeight")), QString::number(expected.height()));
    QCOMPARE(expected == QSize(1300, 700), stays);
}

// The scale and the screen are read when the application object is made, so
// they are set before: this test has its own main().
int main(int argc, char *argv[])
{
    QTemporaryFile config;
    if (!config.open())
        return 1;
    config.write(R"({"windowFrameMargins": true, "screens": [
        {"name": "LAPTOP", "x": 0, "y": 0, "width": 1366, "height": 768}]})");
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", "1.5");
    QApplication app(argc, argv);
    TestScaledScreen test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scaledscreen.moc"
