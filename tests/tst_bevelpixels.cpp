// The 3-pixel lowered lines (under the menu bar, above each button bar) as
// the screen shows them, at whatever scale the test runs (ctest runs it at 1,
// 1.25, 1.5, 1.75 and 2 through QT_SCALE_FACTOR): the dark stroke and the
// light one below it each cover whole device pixels, as many as the scale
// rounds to, with nothing blended in between.
#include "board/MainUnit.h"
#include "support/BoardWindowFixture.h"
#include "support/UnknownRow.h"

#include <QAction>
#include <QTest>

#include <algorithm>
#include <cmath>

class TestBevelPixels : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_board.setUp(QDateTime(QDate(2026, 12, 15), QTime(8, 0))); }
    void cleanup() { m_board.tearDown(); }

    void strokesCoverWholeDevicePixels_data();
    void strokesCoverWholeDevicePixels();

private:
    BoardWindowFixture m_board;
};

void TestBevelPixels::strokesCoverWholeDevicePixels_data()
{
    QTest::addColumn<QChar>("mode");
    QTest::addColumn<QString>("bevel");
    QTest::newRow("display mode, under the menu bar") << QChar(u'M') << QStringLiteral("BevelTop");
    QTest::newRow("display mode, above the buttons") << QChar(u'M') << QStringLiteral("Bevel1");
    QTest::newRow("edit mode, under the menu bar") << QChar(u'E') << QStringLiteral("BevelTop");
    QTest::newRow("edit mode, above the tool bar") << QChar(u'E') << QStringLiteral("Bevel2");
}

void TestBevelPixels::strokesCoverWholeDevicePixels()
{
    QFETCH(QChar, mode);
    QFETCH(QString, bevel);
    // A note and the countdown on, so that the line under the menu bar shows.
    m_board.folder->writeFile(QStringLiteral("board.txt"), "note");
    m_board.folder->writeSettingsFile("[General]\nSystemSet=T\n");
    TMainForm &form = m_board.showExposed();
    m_board.clock->advanceMs(1000);
    form.Timer1Timer();
    if (mode == u'E')
        form.EditBtnClick();
    else if (mode != u'M')
        QFAIL(UnknownRow("mode", mode).constData());
    auto *line = form.findChild<QWidget *>(bevel);
    QVERIFY(line);
    QVERIFY(line->isVisible());
    QCOMPARE(line->height(), 3);

    // The whole window, as its backing store holds it: the line's place in
    // device pixels depends on where it lies in the window.
    const qreal scale = form.devicePixelRatioF();
    const QImage window = form.grab().toImage();
    const QPoint origin = line->mapTo(&form, QPoint(0, 0));
    const int column = int((origin.x() + line->width() / 2) * scale);
    const qreal top = origin.y() * scale;
    const int firstRow = int(std::ceil(top - 0.01));
    const int stroke = std::max(1, qRound(scale));
    const QRgb dark = line->palette().color(QPalette::Dark).rgb();
    const QRgb light = line->palette().color(QPalette::Light).rgb();

    QStringList rows;
    const int bottom = int(std::ceil(top + 3 * scale));
    for (int row = int(std::floor(top)); row < bottom; ++row)
        rows << QStringLiteral("%1: %2").arg(row).arg(QColor(window.pixel(column, row)).name());
    const QByteArray shown = QStringLiteral("scale %1, dark %2, light %3; %4")
                                 .arg(scale)
                                 .arg(QColor(dark).name(), QColor(light).name(), rows.join(QStringLiteral(", ")))
                                 .toUtf8();
    for (int row = firstRow; row < firstRow + stroke; ++row)
        QVERIFY2(window.pixel(column, row) == dark, shown.constData());
    for (int row = firstRow + stroke; row < firstRow + 2 * stroke; ++row)
        QVERIFY2(window.pixel(column, row) == light, shown.constData());
    // Nothing of either is left over below them in the strip's own rows.
    const int lastWholeRow = int(std::floor(top + 3 * scale + 0.01)) - 1;
    for (int row = firstRow + 2 * stroke; row <= lastWholeRow; ++row) {
        const QRgb pixel = window.pixel(column, row);
        QVERIFY2(pixel != dark && pixel != light, shown.constData());
    }
}

QTEST_MAIN(TestBevelPixels)
#include "tst_bevelpixels.moc"
