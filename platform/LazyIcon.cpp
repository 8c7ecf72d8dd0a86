#include "platform/LazyIcon.h"

#include <QFile>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>

#include <utility>

namespace {

/// "name.svg" → "name.png", or "name@2x.png" at `scale` 2.
QString renderedFile(const QString &svg, int scale)
{
    QString base = svg;
    if (base.endsWith(QLatin1String(".svg")))
        base.chop(4);
    return base + (scale == 2 ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
}

/// Adds the picture in `file` to `icon` at its size in pixels. (Read through
/// QIcon::addFile, a "@2x" picture would count as half its size.)
void addPicture(QIcon &icon, const QString &file, QIcon::Mode mode)
{
    QImage image = QImageReader(file).read();
    if (image.isNull())
        return;
    image.setDevicePixelRatio(1.0);
    icon.addPixmap(QPixmap::fromImage(std::move(image)), mode);
}

/// Hands every request to an icon built from the files at the first request:
/// the pre-rendered PNG pictures for their two sizes, the SVG for the others.
/// Only the pictures asked for are read: a button drawn at one scale and
/// enabled decodes one small PNG.
class LazyIconEngine : public QIconEngine
{
public:
    LazyIconEngine(const QString &file, const QString &disabledFile)
        : m_file(file)
        , m_disabledFile(disabledFile)
    {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QSize devicePixels = rect.size() * painter->device()->devicePixelRatio();
        iconFor(devicePixels, mode).paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // The size asked for is already in device pixels: the icon around
        // this engine has applied the density and sets the ratio itself.
        return iconFor(size, mode).pixmap(size, 1.0, mode, state);
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // Both pictures scale to fit, keeping their proportions.
        const QSize natural = naturalSize();
        if (natural.isValid())
            return natural.scaled(size, Qt::KeepAspectRatio);
        return svg().actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        const QSize natural = naturalSize();
        if (natural.isValid())
            return {natural, natural * 2};
        return svg().availableSizes(mode, state);
    }

    QString key() const override { return QStringLiteral("LazyIconEngine"); }

    QIconEngine *clone() const override
    {
        auto *copy = new LazyIconEngine(m_file, m_disabledFile);
        copy->m_svg = m_svg;
        copy->m_rendered[0] = m_rendered[0];
        copy->m_rendered[1] = m_rendered[1];
        copy->m_natural = m_natural;
        copy->m_svgLoaded = m_svgLoaded;
        copy->m_naturalKnown = m_naturalKnown;
        return copy;
    }

    // Asking whether the icon is empty must not read it.
    bool isNull() override { return m_file.isEmpty(); }

private:
    /// The size of the 1x PNG picture (read from its header only), or an
    /// invalid size when the build made none.
    QSize naturalSize()
    {
        if (!m_naturalKnown) {
            m_naturalKnown = true;
            const QString png = renderedFile(m_file, 1);
            if (QFile::exists(png) && QFile::exists(renderedFile(m_file, 2)))
                m_natural = QImageReader(png).size();
        }
        return m_natural;
    }

    /// The icon that draws `devicePixels` in `mode`: the PNG pictures of that
    /// scale, each read at its first use, or else the SVG.
    const QIcon &iconFor(const QSize &devicePixels, QIcon::Mode mode)
    {
        const QSize natural = naturalSize();
        if (!natural.isValid() || (devicePixels != natural && devicePixels != natural * 2))
            return svg();
        const int scale = devicePixels == natural ? 1 : 2;
        Rendered &rendered = m_rendered[scale - 1];
        if (!rendered.normalRead) {
            rendered.normalRead = true;
            addPicture(rendered.icon, renderedFile(m_file, scale), QIcon::Normal);
        }
        if (mode == QIcon::Disabled && !m_disabledFile.isEmpty() && !rendered.disabledRead) {
            rendered.disabledRead = true;
            addPicture(rendered.icon, renderedFile(m_disabledFile, scale), QIcon::Disabled);
        }
        return rendered.icon;
    }

    const QIcon &svg()
    {
        if (!m_svgLoaded) {
            m_svgLoaded = true;
            m_svg = QIcon(m_file);
            if (!m_disabledFile.isEmpty())
                m_svg.addFile(m_disabledFile, QSize(), QIcon::Disabled);
        }
        return m_svg;
    }

    QString m_file;
    QString m_disabledFile;
    /// The PNG pictures of one scale, as far as they have been read.
    struct Rendered
    {
        QIcon icon;
        bool normalRead = false;
        bool disabledRead = false;
    };

    QIcon m_svg;
    Rendered m_rendered[2];
    QSize m_natural;
    bool m_svgLoaded = false;
    bool m_naturalKnown = false;
};

} // namespace

QIcon Icons::LazyIcon(const QString &file, const QString &disabledFile)
{
    return QIcon(new LazyIconEngine(file, disabledFile));
}
