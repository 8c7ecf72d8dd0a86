// At two device pixels per logical pixel (QT_SCALE_FACTOR=2): the glyphs and
// pictures are drawn from their vector sources at full resolution, not
// enlarged from small bitmaps, and the windows keep their designed layout in
// logical pixels.
#include "about/HelpUnit.h"
#include "board/BoardMemo.h"
#include "board/MainUnit.h"
#include "settings/SetUnit.h"
#include "support/BoardWindowFixture.h"
#include "support/UnknownRow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

constexpr qreal kScale = 2.0;

/// Whether `glyph` appears in `picture` pixel for pixel at some place: every
/// opaque pixel of the glyph, the ones no background shows through.
bool containsGlyph(const QImage &picture, const QImage &glyph)
{
    const QImage painted = picture.convertToFormat(QImage::Format_ARGB32);
    const QImage wanted = glyph.convertToFormat(QImage::Format_ARGB32);
    QList<QPoint> opaque;
    for (int y = 0; y < wanted.height(); ++y) {
        for (int x = 0; x < wanted.width(); ++x) {
            if (qAlpha(wanted.pixel(x, y)) == 255)
                opaque.append(QPoint(x, y));
        }
    }
    if (opaque.isEmpty())
        return false;
    for (int top = 0; top + wanted.height() <= painted.height(); ++top) {
        for (int left = 0; left + wanted.width() <= painted.width(); ++left) {
            const bool same = std::all_of(opaque.begin(), opaque.end(), [&](QPoint p) {
                return painted.pixel(left + p.x(), top + p.y()) == wanted.pixel(p);
            });
            if (same)
                return true;
        }
    }
    return false;
}

} // namespace

class TestHiDpi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void screenHasTwoDevicePixelsPerPixel();
    void speedButtonGlyphs_data();
    void speedButtonGlyphs();
    void boardWindowKeepsItsLayout();
    void windowIcon();
    void aboutPictures_data();
    void aboutPictures();
    void settingsDialogKeepsItsLayout();

private:
    TMainForm &showBoard(QChar mode);

    BoardWindowFixture m_board;
};

void TestHiDpi::init()
{
    m_board.setUp(QDateTime(QDate(1999, 6, 12), QTime(8, 30)), BoardWindowFixture::JapaneseRegionalSettings);
}

void TestHiDpi::cleanup()
{
    m_board.tearDown();
}

TMainForm &TestHiDpi::showBoard(QChar mode)
{
    // A companion to start, so that every button of the display bar shows.
    m_board.installCompanion();
    m_board.show();
    if (mode == u'E')
        m_board.form->EditBtnClick();
    else if (mode != u'M')
        QTest::qFail(UnknownRow("mode", mode).constData(), __FILE__, __LINE__);
    return *m_board.form;
}

void TestHiDpi::screenHasTwoDevicePixelsPerPixel()
{
    TMainForm &form = showBoard(u'M');
    QCOMPARE(form.devicePixelRatioF(), kScale);
    const QPixmap picture = form.grab();
    QCOMPARE(picture.devicePixelRatio(), kScale);
    QCOMPARE(picture.size(), form.size() * kScale);
}

void TestHiDpi::speedButtonGlyphs_data()
{
    QTest::addColumn<QChar>("mode");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QRect>("geometry");
    const struct
    {
        char mode;
        const char *button;
        QRect geometry;
    } rows[] = {
        {'M', "ExitBtn", {203, 3, 100, 25}},
        {'M', "EditBtn", {103, 3, 100, 25}},
        {'M', "SetBtn", {3, 3, 100, 25}},
        {'M', "HelpBtn", {3, 3, 100, 25}},
        {'M', "DiaryBtn", {103, 3, 100, 25}},
        {'E', "InsertDateBtn", {5, 3, 75, 25}},
        {'E', "InsertTimeBtn", {80, 3, 75, 25}},
        {'E', "SaveBtn", {3, 3, 115, 25}},
        {'E', "CancelBtn", {118, 3, 115, 25}},
        // No note: disabled, so its greyed glyph is the one drawn.
        {'E', "TrashBtn", {233, 3, 115, 25}},
    };
    for (const auto &row : rows)
        QTest::newRow(row.button) << QChar::fromLatin1(row.mode) << QString::fromLatin1(row.button) << row.geometry;
}

void TestHiDpi::speedButtonGlyphs()
{
    QFETCH(QChar, mode);
    QFETCH(QString, button);
    QFETCH(QRect, geometry);
    TMainForm &form = showBoard(mode);
    auto *speedButton = form.findChild<QToolButton *>(button);
    QVERIFY(speedButton);
    QVERIFY(speedButton->isVisible());

    // The layout as designed, in logical pixels.
    QCOMPARE(speedButton->geometry(), geometry);

    // The glyph comes from its vector picture: asked for at twice the
    // density, it has twice the pixels.
    const QSize logical = speedButton->iconSize();
    const QIcon::Mode iconMode = speedButton->isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QPixmap glyph = speedButton->icon().pixmap(logical, kScale, iconMode);
    QCOMPARE(glyph.size(), logical * kScale);
    QCOMPARE(glyph.devicePixelRatio(), kScale);

    // And the button draws that full-resolution glyph as it is, not an
    // enlarged copy of a small one.
    const QPixmap painted = speedButton->grab();
    QCOMPARE(painted.size(), speedButton->size() * kScale);
    QVERIFY2(containsGlyph(painted.toImage(), glyph.toImage()),
             qPrintable(button + u": the drawn glyph is not the full-resolution one"_s));
}

void TestHiDpi::boardWindowKeepsItsLayout()
{
    TMainForm &form = showBoard(u'M');
    QCOMPARE(form.PanelBtn->height(), 32);
    QCOMPARE(form.PanelBtnR->width(), 304);
    QCOMPARE(form.PanelBtnR->x() + form.PanelBtnR->width(), form.PanelBtn->width());
    QCOMPARE(form.PanelNoFile->geometry(), QRect(24, 24, 265, 41));
    QCOMPARE(form.BevelTop->height(), 3);
    // Fonts keep their height in logical pixels: the captions fit their
    // buttons as at 96 pixels per inch.
    for (QToolButton *button : form.PanelBtn->findChildren<QToolButton *>()) {
        QString caption = button->text();
        caption.remove(u'&');
        const int content = button->iconSize().width() + 4 + button->fontMetrics().horizontalAdvance(caption);
        QVERIFY2(content <= button->width(), qPrintable(button->objectName()));
    }

    // The note stays where it is whatever the menu bar shows: the countdown
    // or nothing before its first tick, the edit-mode menus, and nothing once
    // edit mode has stopped the countdown.
    const auto memoTop = [&form] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return form.MainMemo->mapTo(&form, QPoint(0, 0)).y();
    };
    const int top = memoTop();
    QVERIFY(top > 3);

    form.EditBtnClick();
    QCOMPARE(form.PanelTool->height(), 32);
    QCOMPARE(form.PanelToolR->width(), 157);
    QCOMPARE(form.PanelToolR->x() + form.PanelToolR->width(), form.PanelTool->width());
    QCOMPARE(memoTop(), top);

    form.CancelBtnClick();
    QVERIFY(!form.TimerMsg->isVisible());
    QCOMPARE(memoTop(), top);
}

void TestHiDpi::windowIcon()
{
    TMainForm &form = showBoard(u'M');
    QTRY_VERIFY(!form.windowIcon().isNull());
    const QPixmap icon = form.windowIcon().pixmap(QSize(32, 32), kScale);
    QCOMPARE(icon.size(), QSize(64, 64));
}

void TestHiDpi::aboutPictures_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("Image1") << u"Image1"_s << QRect(344, 8, 80, 70);
    QTest::newRow("Image2") << u"Image2"_s << QRect(16, 24, 36, 35);
}

void TestHiDpi::aboutPictures()
{
    QFETCH(QString, picture);
    QFETCH(QRect, geometry);
    TMainForm &form = showBoard(u'M');
    THelpForm about(&form);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    auto *label = about.findChild<QLabel *>(picture);
    QVERIFY(label);
    QCOMPARE(label->geometry(), geometry);
    const QPixmap shown = label->pixmap();
    QCOMPARE(shown.devicePixelRatio(), kScale);
    QCOMPARE(shown.size(), geometry.size() * kScale);
}

void TestHiDpi::settingsDialogKeepsItsLayout()
{
    TMainForm &form = showBoard(u'M');
    TSetForm dialog(&form);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.size(), QSize(392, 248));
    QCOMPARE(dialog.BitBtn1->geometry(), QRect(120, 6, 75, 25));
    QCOMPARE(dialog.EditMin->geometry(), QRect(64, 24, 30, 20));
    // The platform's OK and Cancel glyphs at the screen's density.
    for (QPushButton *button : {dialog.BitBtn1, dialog.BitBtn2}) {
        const QPixmap glyph = button->icon().pixmap(button->iconSize(), kScale);
        QCOMPARE(glyph.size(), button->iconSize() * kScale);
    }
    const QPixmap picture = dialog.grab();
    QCOMPARE(picture.size(), dialog.size() * kScale);
}

// The scale factor is read when the application object is made, so it is set
// before: this test has its own main().
int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    TestHiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpi.moc"
