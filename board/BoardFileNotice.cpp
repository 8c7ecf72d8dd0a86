/*
 * Builds the warning shown after a note loads with parts that could not be read as text, naming
 * the file.
 */
#include "board/BoardFileNotice.h"

namespace BoardFile {

QString LoadNotice(const Content &content)
{
    // Not-text is checked first, so it wins when both flags are set; an empty string means there
    // is nothing to tell.
    if (content.notText)
        return QStringLiteral("%1 はテキストファイルではないようです。読み取れた部分だけを表示しています。"
                              "保存すると、表示されていない部分は失われます。")
            .arg(FileName());
    if (content.lossy)
        return QStringLiteral("%1 の一部を表示できませんでした。読み取れなかった部分は「\uFFFD」で示すか、"
                              "表示していません。保存すると、その部分は失われます。")
            .arg(FileName());
    return QString();
}

} // namespace BoardFile
