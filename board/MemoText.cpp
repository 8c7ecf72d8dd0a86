#include "board/MemoText.h"

#include "note/LineBreaks.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <iterator>

namespace {

using LineBreaks::kOtherBreaks;
using LineBreaks::kParagraphSeparator;

/// The user state a block is given when it ends with `c` rather than "\n"; 0
/// for an ordinary line break.
int BreakMark(char16_t c)
{
    const char16_t *found = std::find(std::begin(kOtherBreaks), std::end(kOtherBreaks), c);
    return found == std::end(kOtherBreaks) ? 0 : int(found - std::begin(kOtherBreaks)) + 1;
}

char16_t BreakOfMark(int mark)
{
    return mark >= 1 && mark <= int(std::size(kOtherBreaks)) ? kOtherBreaks[mark - 1] : u'\n';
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
        if (!LineBreaks::IsBlockBreak(c))
            continue;
        if (const int mark = BreakMark(c)) {
            if (!BreakMarks::of(document))
                new BreakMarks(document);
            document->findBlockByNumber(block).setUserState(mark);
        }
        ++block;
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
