#include "about/HelpUnit.h"

#include "Version.h"
#include "platform/Fonts.h"
#include "platform/MemoEdit.h"
#include "platform/WindowPlacement.h"

#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

const QString kMemoText = QStringLiteral(
    "◆著作権の所在◆\n"
    "本ソフトウェアの著作権は、作者である mivaro が保有しています。\n"
    "\n"
    "◆免責◆\n"
    "本ソフトウェアの使用によって生じたいかなる損害についても、作者は一切の責任を負いません。\n"
    "ご利用は、利用者ご自身の責任においてお願いいたします。\n"
    "\n"
    "◆連絡先・サポート◆\n"
    "作者への連絡は、下記の電子メールアドレスまでお願いいたします。\n"
    "ご意見・ご感想・ご質問など、お気軽にお寄せください。\n"
    "\u3000\u3000support@mivaro.example（正規）\n"
    "\u3000\u3000mivaro@forward.example.net（転送）\n"
    "正規のアドレスに届かない場合は、転送用のアドレスをご利用ください。\n"
    "最新版は、下記のホームページで公開しています。\n"
    "\u3000\u3000https://www.mivaro.example/noteria/\n"
    "不具合の修正やバージョンアップを行っている場合がありますので、\n"
    "定期的にお立ち寄りください。\n"
    "\n"
    "◆ご意見募集◆\n"
    "本ソフトウェアに対するご意見を、心よりお待ちしております。\n"
    "上記のアドレスまで、お気軽にお送りください。");

/// Keeps Enter inside the memo: read-only, it would otherwise pass the key on
/// to the dialog, which would click the default button.
class EnterStaysInMemo final : public QObject
{
public:
    using QObject::QObject;

protected:
    // Looks only at key presses, and consumes both Return on the main keyboard and Enter on the
    // keypad. Returning true stops the key before the memo sees it. Every other event goes on to
    // the base filter unchanged.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                event->accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// The new label is owned by parent through Qt's parent-child tree, so the caller keeps only a
// pointer and never deletes it.
QLabel *MakePicture(QWidget *parent, const char *name, const QString &path, const QRect &geometry)
{
    auto *picture = new QLabel(parent);
    picture->setObjectName(QLatin1String(name));
    picture->setGeometry(geometry);
    // Rendered from the vector picture at the screen's pixel density, so it stays sharp.
    picture->setPixmap(QIcon(path).pixmap(geometry.size(), parent->devicePixelRatioF()));
    return picture;
}

// Calls Fonts::InstallFontSubstitutions before each use of the family name. The size is set in
// pixels, not points, so the text keeps the height that the fixed layout expects.
QFont Arial(int pixelHeight)
{
    Fonts::InstallFontSubstitutions();
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelHeight);
    return font;
}

// The colour goes into the palette's WindowText role. With no background fill, the dialog shows
// through the label. adjustSize runs after the text, font and position are set, so the label is
// sized to its text at that point.
QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text, QPoint position, const QFont &font,
                  const QColor &colour)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAutoFillBackground(false);
    label->move(position);
    label->adjustSize();
    return label;
}

} // namespace

THelpForm::THelpForm(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(QStringLiteral("バージョン情報 - ノテリア"));
    // Every child below is placed in absolute pixels against this 442 by 270 size.
    setFixedSize(442, 270);
    setFont(Fonts::DesignFont(12));

    Image1 = MakePicture(this, "Image1", QStringLiteral(":/about-logo.svg"), QRect(344, 8, 80, 70));
    Image2 = MakePicture(this, "Image2", QStringLiteral(":/about-signboard.svg"), QRect(16, 24, 36, 35));

    Label1 = MakeLabel(this, "Label1", QStringLiteral("ノテリア"), QPoint(72, 8), Fonts::DesignFont(27),
                       QColor(0xFF, 0xFF, 0x00));
    // The version comes from Noteria::kVersion, a Latin-1 C string, appended after "Ver ".
    Label2 = MakeLabel(this, "Label2", QStringLiteral("Ver ") + QLatin1StringView(Noteria::kVersion), QPoint(160, 40),
                       Arial(19), QColor(0x00, 0x80, 0x00));
    Label3 = MakeLabel(this, "Label3", QStringLiteral("Copyright (C) 1999-2001 mivaro"), QPoint(88, 64), Arial(12),
                       QColor(0x00, 0x00, 0xFF));

    Memo1 = new MemoEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("バージョン情報"));
    Memo1->setGeometry(8, 88, 425, 150);
    // The memo is read-only, but its text can still be selected by mouse and keyboard, so it can
    // be copied.
    Memo1->setReadOnly(true);
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves the focus on instead of being kept by the editor, so the keyboard can get from the
    // memo back to the button.
    Memo1->setTabChangesFocus(true);
    Memo1->viewport()->setBackgroundRole(QPalette::Base);
    Memo1->setPlainText(kMemoText);
    // The filter's parent is Memo1, so the filter is deleted along with the memo.
    Memo1->installEventFilter(new EnterStaysInMemo(Memo1));

    Button1 = new QPushButton(QStringLiteral("閉じる"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(184, 243, 75, 25);
    // As the default button, Close is clicked by Enter anywhere in the dialog except the memo,
    // whose filter swallows Enter.
    Button1->setDefault(true);
    Button1->setAutoDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    // Focus starts on the button, so a single Enter closes the dialog as soon as it opens.
    setTabOrder(Button1, Memo1);
    Button1->setFocus();
}

void THelpForm::keyPressEvent(QKeyEvent *event)
{
    // Esc is kept from QDialog::keyPressEvent, which would otherwise reject and close the dialog.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void THelpForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. Only the first show the program causes centres the dialog, so a later showing keeps
    // wherever the user moved it. Centring comes after the base handler has run.
    if (!m_placed && !event->spontaneous()) {
        m_placed = true;
        WindowPlacement::CentreDialog(this);
    }
}
