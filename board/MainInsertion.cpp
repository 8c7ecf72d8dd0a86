// Inserting the current date or time into the note while it is edited.
#include "board/MainUnit.h"

#include "board/BoardMemo.h"
#include "board/InsertionParts.h"
#include "platform/Clock.h"

#include <QAbstractUndoItem>
#include <QTextCursor>
#include <QTextDocument>

namespace {

/// Ends an insertion's undo step. The document would merge text typed right
/// behind the insertion into the insertion's last piece, so that one undo
/// took out both; a piece of another kind at the step's end stops that.
class InsertionEnd final : public QAbstractUndoItem
{
public:
    void undo() override {}
    void redo() override {}
};

/// Puts the parts at the caret, the first replacing the selection, the rest
/// following it; one undo step takes all of them out again, and only them.
void insertParts(BoardMemo *memo, const QList<InsertionPart> &parts)
{
    QTextCursor cursor = memo->textCursor();
    cursor.beginEditBlock();
    for (const InsertionPart &part : parts) {
        if (part.included)
            cursor.insertText(part.text);
    }
    memo->document()->appendUndoItem(new InsertionEnd); // the document owns it
    cursor.endEditBlock();
    memo->setTextCursor(cursor);
    memo->setFocus();
}

TDateTime today()
{
    return DateTimeText::DateToDateTime(Clock::current().now().date());
}

TDateTime timeOfDay()
{
    return DateTimeText::TimeToDateTime(Clock::current().now().time());
}

} // namespace

void TMainForm::InsertDateBtnClick()
{
    insertParts(MainMemo, InsertionParts::DateParts(*this, today));
}

void TMainForm::InsertTimeBtnClick()
{
    insertParts(MainMemo, InsertionParts::TimeParts(*this, timeOfDay));
}
