// Icons whose pictures are read at their first use, not when they are made.
#include "platform/LazyIcon.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray square(const char *colour, int width = 16, int height = 16)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">"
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
    QCOMPARE(file.write(content), content.size());
}

QColor centre(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage();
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
};

void TestLazyIcon::readsItsPictureAtFirstUse()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("glyph.svg"));
    // Made before its file exists: nothing has been read yet.
    const QIcon icon = LazyIcon(path);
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

    QCOMPARE(centre(LazyIcon(normal, disabled).pixmap(QSize(16, 16), QIcon::Disabled)), QColor(Qt::blue));
    QCOMPARE(centre(LazyIcon(normal, disabled).pixmap(QSize(16, 16), QIcon::Normal)), QColor(Qt::red));
    // Without a picture of its own the style greys the normal one.
    const QColor greyed = centre(LazyIcon(normal).pixmap(QSize(16, 16), QIcon::Disabled));
    QVERIFY(greyed != QColor(Qt::red));
    QCOMPARE(greyed.red(), greyed.green());
    QCOMPARE(greyed.green(), greyed.blue());
}

void TestLazyIcon::sizesAndDensity()
{
    QTemporaryDir folder;
    const QString wide = folder.filePath(QStringLiteral("wide.svg"));
    writeFile(wide, square("red", 32, 16));
    const QIcon icon = LazyIcon(wide);
    QCOMPARE(icon.actualSize(QSize(16, 16)), QSize(16, 8));
    const QPixmap sharp = icon.pixmap(QSize(16, 16), 2.0);
    QCOMPARE(sharp.devicePixelRatio(), 2.0);
    QCOMPARE(sharp.size(), QSize(32, 16));
    QCOMPARE(centre(sharp), QColor(Qt::red));

    // A missing picture draws nothing rather than failing.
    QVERIFY(LazyIcon(folder.filePath(QStringLiteral("missing.svg"))).pixmap(QSize(16, 16)).isNull());
}

QTEST_MAIN(TestLazyIcon)
#include "tst_lazyicon.moc"
