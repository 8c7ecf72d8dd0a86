#include "platform/LazyIcon.h"

#include <QIconEngine>
#include <QPainter>

namespace {

/// Hands every request to the icon built from the files, which it builds at
/// the first request.
class LazyIconEngine : public QIconEngine
{
public:
    LazyIconEngine(const QString &file, const QString &disabledFile)
        : m_file(file)
        , m_disabledFile(disabledFile)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // The size asked for is already in device pixels: the icon around
        // this engine has applied the density and sets the ratio itself.
        return loaded().pixmap(size, 1.0, mode, state);
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().availableSizes(mode, state);
    }

    QString key() const override { return QStringLiteral("LazyIconEngine"); }

    QIconEngine *clone() const override
    {
        auto *copy = new LazyIconEngine(m_file, m_disabledFile);
        copy->m_icon = m_icon;
        copy->m_loaded = m_loaded;
        return copy;
    }

    // Asking whether the icon is empty must not read it.
    bool isNull() override { return m_file.isEmpty(); }

private:
    const QIcon &loaded()
    {
        if (!m_loaded) {
            m_loaded = true;
            m_icon = QIcon(m_file);
            if (!m_disabledFile.isEmpty())
                m_icon.addFile(m_disabledFile, QSize(), QIcon::Disabled);
        }
        return m_icon;
    }

    QString m_file;
    QString m_disabledFile;
    QIcon m_icon;
    bool m_loaded = false;
};

} // namespace

QIcon LazyIcon(const QString &file, const QString &disabledFile)
{
    return QIcon(new LazyIconEngine(file, disabledFile));
}
