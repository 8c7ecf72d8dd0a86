#include "platform/WaylandRepaint.h"

#include <QtGlobal>

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace {

class ChildRepaint : public QObject
{
public:
    ChildRepaint(QWidget *window)
        : QObject(window)
        , m_window(window)
    {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        // An update request to the native window comes from the window
        // system; the widgets' own updates go to the widgets.
        if (event->type() == QEvent::UpdateRequest) {
            for (QWidget *child : m_window->findChildren<QWidget *>())
                child->update();
        }
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

void WaylandRepaint::RepaintChildrenOnWindowSystemRequest(QWidget *window)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    if (QWindow *handle = window->windowHandle())
        handle->installEventFilter(new ChildRepaint(window));
}

#else

void WaylandRepaint::RepaintChildrenOnWindowSystemRequest(QWidget *) {}

#endif
