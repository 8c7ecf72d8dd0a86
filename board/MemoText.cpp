#include "board/MemoText.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace {

constexpr char16_t kParagraphSeparator = 0x2029; // also what the document ends each block with

/// The user state a block is given when it ends with `c` rather than "\n"; 0
/// for an ordinary line break.
int BreakMark(char16_t c)
{
    switch (c) {
    case kParagraphSeparator: return 1;
    case 0xFDD0: return 2;
    case 0xFDD1: return 3;
    default: return 0;
    }
}

char16_t BreakOfMark(int mark)
{
    switch (mark) {
    case 1: return kParagraphSeparator;
    case 2: return 0xFDD0;
    case 3: return 0xFDD1;
    default: return u'\n';
    }
}

/// Keeps each mark on the line break it belongs to while the user edits: a
/// line split in two leaves its own break at the end of the second part, but
/// Qt leaves the block's state with the first.
class BreakMarks : public QObject
{
public:
    static constexpr QLatin1StringView kName{"BreakMarks"};

    /// The marks' keeper of `document`, when any line there has a mark.
    static const QObject *of(const QTextDocument *document)
    {
        return document->findChild<QObject *>(kName, Qt::FindDirectChildrenOnly);
    }

    explicit BreakMarks(QTextDocument *document)
        : QObject(document)
    {
        setObjectName(kName);
        connect(document, &QTextDocument::contentsChange, this, [document](int position, int, int added) {
            if (added <= 0)
                return;
            QTextBlock first = document->findBlock(position);
            QTextBlock last = document->findBlock(position + added);
            if (first.isValid() && last.isValid() && first != last && BreakMark(BreakOfMark(first.userState())) > 0) {
                last.setUserState(first.userState());
                first.setUserState(-1);
            }
        });
    }
};

} // namespace

void MemoText::SetText(QPlainTextEdit *memo, const QString &text)
{
    memo->setPlainText(text);
    QTextDocument *document = memo->document();
    int block = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            continue; // one break, counted at its "\n"
        if (c == u'\n' || c == u'\r') {
            ++block;
        } else if (const int mark = BreakMark(c)) {
            if (!BreakMarks::of(document))
                new BreakMarks(document);
            document->findBlockByNumber(block).setUserState(mark);
            ++block;
        }
    }
}

QString MemoText::Text(const QPlainTextEdit *memo)
{
    const QTextDocument *document = memo->document();
    QString text = document->toRawText();
    text.replace(QChar(kParagraphSeparator), QLatin1Char('\n'));
    if (BreakMarks::of(document)) {
        for (QTextBlock block = document->begin(); block.isValid() && block.next().isValid(); block = block.next()) {
            if (const char16_t mark = BreakOfMark(block.userState()); mark != u'\n')
                text[block.position() + block.length() - 1] = QChar(mark);
        }
    }
    return text;
}
