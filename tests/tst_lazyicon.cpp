// Icons whose pictures are read at their first use, not when they are made.
#include "platform/LazyIcon.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace {

// A one-colour rectangle filling the whole SVG, so the centre pixel tells which picture was drawn.
QByteArray square(const char *colour, int width = 16, int height = 16)
{
    return QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">"
               "<rect width=\"%1\" height=\"%2\" fill=\"%3\"/></svg>")
        .arg(width)
        .arg(height)
        .arg(QLatin1String(colour))
        .toUtf8();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Fails the test unless every byte was written.
    QCOMPARE(file.write(content), content.size());
}

/// A PNG picture of one colour, as the build renders an SVG next to it.
void writePng(const QString &path, const QColor &colour, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "PNG"));
}

QColor centre(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage();
    // Samples the middle pixel, away from any antialiased edge.
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

class TestLazyIcon : public QObject
{
    Q_OBJECT

private slots:
    void readsItsPictureAtFirstUse();
    void disabledPicture();
    void sizesAndDensity();
    void preRenderedPictures_data();
    void preRenderedPictures();
    void preRenderedDisabledPictures();
    void builtGlyphsMatchTheirSvg_data();
    void builtGlyphsMatchTheirSvg();
};

void TestLazyIcon::readsItsPictureAtFirstUse()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("glyph.svg"));
    // Made before its file exists: nothing has been read yet.
    const QIcon icon = Icons::LazyIcon(path);
    QVERIFY(!icon.isNull());
    writeFile(path, square("red"));
    QCOMPARE(centre(icon.pixmap(QSize(16, 16))), QColor(Qt::red));
}

void TestLazyIcon::disabledPicture()
{
    QTemporaryDir folder;
    const QString normal = folder.filePath(QStringLiteral("normal.svg"));
    const QString disabled = folder.filePath(QStringLiteral("disabled.svg"));
    writeFile(normal, square("red"));
    writeFile(disabled, square("blue"));

    // The second path serves Disabled mode and the first serves Normal mode.
    QCOMPARE(centre(Icons::LazyIcon(normal, disabled).pixmap(QSize(16, 16), QIcon::Disabled)), QColor(Qt::blue));
    QCOMPARE(centre(Icons::LazyIcon(normal, disabled).pixmap(QSize(16, 16), QIcon::Normal)), QColor(Qt::red));
    // Without a picture of its own the style greys the normal one.
    const QColor greyed = centre(Icons::LazyIcon(normal).pixmap(QSize(16, 16), QIcon::Disabled));
    QVERIFY(greyed != QColor(Qt::red));
    // A greyed picture has equal red, green and blue and is no longer red.
    QCOMPARE(greyed.red(), greyed.green());
    QCOMPARE(greyed.green(), greyed.blue());
}

void TestLazyIcon::sizesAndDensity()
{
    QTemporaryDir folder;
    const QString wide = folder.filePath(QStringLiteral("wide.svg"));
    writeFile(wide, square("red", 32, 16));
    const QIcon icon = Icons::LazyIcon(wide);
    // The 32x16 picture keeps its shape inside 16x16, giving 16x8. At density 2 the same request
    // is 32x16 device pixels.
    QCOMPARE(icon.actualSize(QSize(16, 16)), QSize(16, 8));
    const QPixmap sharp = icon.pixmap(QSize(16, 16), 2.0);
    QCOMPARE(sharp.devicePixelRatio(), 2.0);
    QCOMPARE(sharp.size(), QSize(32, 16));
    QCOMPARE(centre(sharp), QColor(Qt::red));

    // A missing picture draws nothing rather than failing.
    QVERIFY(Icons::LazyIcon(folder.filePath(QStringLiteral("missing.svg"))).pixmap(QSize(16, 16)).isNull());
}

void TestLazyIcon::preRenderedPictures_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("density");
    QTest::addColumn<QColor>("expected");
    QTest::addColumn<QSize>("devicePixels");

    QTest::newRow("1x: the PNG") << QSize(16, 16) << 1.0 << QColor(Qt::green) << QSize(16, 16);
    QTest::newRow("2x: the @2x PNG") << QSize(16, 16) << 2.0 << QColor(Qt::blue) << QSize(32, 32);
    QTest::newRow("1.5x: the SVG") << QSize(16, 16) << 1.5 << QColor(Qt::red) << QSize(24, 24);
    QTest::newRow("another size: the SVG") << QSize(20, 20) << 1.0 << QColor(Qt::red) << QSize(20, 20);
}

void TestLazyIcon::preRenderedPictures()
{
    QFETCH(QSize, size);
    QFETCH(double, density);
    QFETCH(QColor, expected);
    QFETCH(QSize, devicePixels);

    QTemporaryDir folder;
    const QString svg = folder.filePath(QStringLiteral("glyph.svg"));
    writeFile(svg, square("red"));
    // Colours that tell the pictures apart; the build renders all three alike.
    writePng(folder.filePath(QStringLiteral("glyph.png")), Qt::green, QSize(16, 16));
    writePng(folder.filePath(QStringLiteral("glyph@2x.png")), Qt::blue, QSize(32, 32));

    const QIcon icon = Icons::LazyIcon(svg);
    // Only the two PNG sizes are listed as available.
    QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    const QPixmap pixmap = icon.pixmap(size, density);
    QCOMPARE(pixmap.size(), devicePixels);
    QCOMPARE(pixmap.devicePixelRatio(), density);
    QCOMPARE(centre(pixmap), expected);
}

void TestLazyIcon::preRenderedDisabledPictures()
{
    QTemporaryDir folder;
    for (const char *name : {"normal", "disabled"})
        writeFile(folder.filePath(QStringLiteral("%1.svg").arg(QLatin1String(name))), square("red"));
    writePng(folder.filePath(QStringLiteral("normal.png")), Qt::green, QSize(16, 16));
    writePng(folder.filePath(QStringLiteral("normal@2x.png")), Qt::green, QSize(32, 32));
    writePng(folder.filePath(QStringLiteral("disabled.png")), Qt::blue, QSize(16, 16));
    writePng(folder.filePath(QStringLiteral("disabled@2x.png")), Qt::blue, QSize(32, 32));

    const QIcon icon = Icons::LazyIcon(folder.filePath(QStringLiteral("normal.svg")),
                                       folder.filePath(QStringLiteral("disabled.svg")));
    QCOMPARE(centre(icon.pixmap(QSize(16, 16), 1.0, QIcon::Normal)), QColor(Qt::green));
    QCOMPARE(centre(icon.pixmap(QSize(16, 16), 1.0, QIcon::Disabled)), QColor(Qt::blue));
    // Disabled mode takes the disabled PNGs at both densities.
    QCOMPARE(centre(icon.pixmap(QSize(16, 16), 2.0, QIcon::Disabled)), QColor(Qt::blue));

    // Without a picture of its own the style greys the normal PNG.
    const QColor greyed = centre(
        Icons::LazyIcon(folder.filePath(QStringLiteral("normal.svg"))).pixmap(QSize(16, 16), 1.0, QIcon::Disabled));
    QVERIFY(greyed != QColor(Qt::green));
    QCOMPARE(greyed.red(), greyed.green());
    QCOMPARE(greyed.green(), greyed.blue());
}

void TestLazyIcon::builtGlyphsMatchTheirSvg_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"exit", "edit", "edit-disabled", "settings", "help", "diary", "save", "cancel", "trash",
                             "date", "time", "noteria"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestLazyIcon::builtGlyphsMatchTheirSvg()
{
    QFETCH(QString, name);
    const QString svg = QStringLiteral(":/%1.svg").arg(name);
    const QIcon fromSvg(svg);
    // Reads only the PNG's size from the resource. An invalid size means the PNG is absent.
    const QSize size = QImageReader(QStringLiteral(":/%1.png").arg(name)).size();
    QVERIFY2(size.isValid(), "the build renders every glyph to PNG");
    // The @2x picture must be exactly twice the 1x size.
    QCOMPARE(QImageReader(QStringLiteral(":/%1@2x.png").arg(name)).size(), size * 2);

    for (const double density : {1.0, 2.0}) {
        // Both pictures are converted to one format, so pixel values compare directly.
        const auto format = QImage::Format_ARGB32_Premultiplied;
        const QImage drawn = Icons::LazyIcon(svg).pixmap(size, density).toImage().convertToFormat(format);
        const QImage rendered = fromSvg.pixmap(size, density).toImage().convertToFormat(format);
        QCOMPARE(drawn.size(), rendered.size());
        int worst = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb a = drawn.pixel(x, y);
                const QRgb b = rendered.pixel(x, y);
                // The shifts 0, 8, 16 and 24 pick the blue, green, red and alpha bytes of a QRgb.
                // worst keeps the largest difference of any channel in any pixel.
                for (const int shift : {0, 8, 16, 24})
                    worst = std::max(worst, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
            }
        }
        // Only rounding between premultiplied and plain colours in the PNG may differ.
        QVERIFY2(worst <= 3, qPrintable(QStringLiteral("channel off by %1 at %2x").arg(worst).arg(density)));
    }
}

QTEST_MAIN(TestLazyIcon)
#include "tst_lazyicon.moc"
