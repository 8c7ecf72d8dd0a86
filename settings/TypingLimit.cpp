#include "settings/TypingLimit.h"

#include <QLineEdit>
#include <QVariant>

#include <algorithm>

namespace {

const char kTypingLimit[] = "typingLimit";

/// QLineEdit's maxLength cuts every text, also one set by code; so it is kept at
/// the typing limit or the length of the text shown, whichever is greater.
void fitMaxLength(QLineEdit *edit)
{
    const int limit = edit->property(kTypingLimit).toInt();
    const int wanted = std::max(limit, int(edit->text().size()));
    // Never below the text's length, so nothing is cut and textChanged stays quiet.
    if (edit->maxLength() != wanted)
        edit->setMaxLength(wanted);
}

} // namespace

void TypingLimit::SetTypingLimit(QLineEdit *edit, int limit)
{
    const bool limited = edit->property(kTypingLimit).isValid();
    edit->setProperty(kTypingLimit, limit);
    fitMaxLength(edit);
    if (!limited)
        QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { fitMaxLength(edit); });
}

void TypingLimit::SetEditText(QLineEdit *edit, const QString &text)
{
    if (edit->maxLength() < text.size())
        edit->setMaxLength(int(text.size()));
    edit->setText(text);
}
