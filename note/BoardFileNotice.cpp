/*
 * Chooses the one notice shown after a note loads, checking notText, then lossy, then doubtful, so
 * only the gravest applies; empty when none holds.
 */
#include "note/BoardFileNotice.h"

namespace BoardFile {

QString LoadNotice(const Content &content)
{
    // First, because a NUL byte sets both notText and lossy, and this message already warns that
    // the unread part is lost on save.
    if (content.notText)
        return QStringLiteral(
                   "%1 はテキストファイルではないようです。読み取れた部分だけを表示しています。"
                   "保存すると、表示されていない部分は失われます。")
            .arg(FileName());
    if (content.lossy)
        return QStringLiteral(
                   "%1 の一部を表示できませんでした。読み取れなかった部分は「\uFFFD」で示すか、"
                   "表示していません。保存すると、その部分は失われます。")
            .arg(FileName());
    if (content.doubtful)
        return QStringLiteral(
                   "%1 の文字コードを確かには判別できませんでした。%2 として表示しています。"
                   "文字化けしている場合は、保存せずに破棄してください。")
            .arg(FileName(), EncodingName(content.encoding));
    return QString();
}

} // namespace BoardFile
