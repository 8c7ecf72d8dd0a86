#include "support/TypeText.h"

#include <QTest>

void TypeText(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch.unicode() < 0x80 && ch.isPrint()) {
            QTest::keyClick(widget, char(ch.unicode()));
        } else {
            // A character beyond the BMP (an emoji) arrives whole, as one key press.
            const bool pair = ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, pair ? 2 : 1), Qt::NoModifier);
            i += pair ? 1 : 0;
        }
    }
}
