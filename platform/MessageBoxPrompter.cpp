#include "platform/MessageBoxPrompter.h"

#include "platform/ApplicationTitle.h"
#include "platform/Composition.h"
#include "platform/WindowPlacement.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

namespace Prompts {

namespace {

/// A box without an owner (before the board window is shown) opens centred
/// on the primary screen, where the window then opens; Qt would put it on
/// the monitor under the pointer.
class PlacedMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        // The box has its final size only once its own showEvent has run.
        QMessageBox::showEvent(event);
        if (!parentWidget() && !event->spontaneous())
            WindowPlacement::CentreDialog(this);
    }
};

int runBox(QMessageBox::Icon icon, const QString &text, const QString &caption, QMessageBox::StandardButtons buttons,
           QMessageBox::StandardButton defaultButton, bool escapeCancels = false)
{
    // The box takes the focus: a word still being composed is committed first,
    // so the input method cannot commit it later, or a cancelled one, anywhere.
    Composition::SettleComposition(QApplication::focusWidget(), CompositionEnd::Commit);
    PlacedMessageBox box(icon, caption, text, buttons, QApplication::activeWindow());
    // The buttons read as on a Japanese desktop, whatever translations Qt has.
    if (auto *yes = box.button(QMessageBox::Yes))
        yes->setText(QStringLiteral("はい(&Y)"));
    if (auto *no = box.button(QMessageBox::No))
        no->setText(QStringLiteral("いいえ(&N)"));
    if (auto *ok = box.button(QMessageBox::Ok))
        ok->setText(QStringLiteral("OK"));
    box.setDefaultButton(defaultButton);
    if (escapeCancels) {
        // Not shown: Esc and the close box press it, and answer neither.
        box.addButton(QMessageBox::Cancel)->hide();
        box.setEscapeButton(QMessageBox::Cancel);
    } else if (buttons == (QMessageBox::Yes | QMessageBox::No)) {
        box.setEscapeButton(QMessageBox::No);
    }
    return box.exec();
}

} // namespace

int MessageBoxPrompter::messageBox(const QString &text, const QString &caption, unsigned flags)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (flags & 0xF0) {
    case MB_ICONSTOP: icon = QMessageBox::Critical; break;
    case MB_ICONQUESTION: icon = QMessageBox::Question; break;
    case MB_ICONWARNING: icon = QMessageBox::Warning; break;
    case 0x40: icon = QMessageBox::Information; break;
    default: break;
    }
    if ((flags & 0x0F) == MB_YESNO) {
        const auto defaultButton = (flags & MB_DEFBUTTON2) ? QMessageBox::No : QMessageBox::Yes;
        const int answer = runBox(icon, text, caption, QMessageBox::Yes | QMessageBox::No, defaultButton,
                                  (flags & MB_ESCAPECANCELS) != 0);
        if (answer == QMessageBox::Cancel)
            return IDCANCEL;
        return answer == QMessageBox::Yes ? IDYES : IDNO;
    }
    runBox(icon, text, caption, QMessageBox::Ok, QMessageBox::Ok);
    return IDOK;
}

void MessageBoxPrompter::showMessage(const QString &text)
{
    runBox(QMessageBox::NoIcon, text, Application::ApplicationTitle(), QMessageBox::Ok, QMessageBox::Ok);
}

void MessageBoxPrompter::showException(const QString &text)
{
    runBox(QMessageBox::Critical, text, Application::ApplicationTitle(), QMessageBox::Ok, QMessageBox::Ok);
}

} // namespace Prompts
