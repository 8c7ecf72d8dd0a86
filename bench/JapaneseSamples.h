/*
 * Supplies Japanese sample text: fixed lists of words, half-width katakana strings and everyday
 * sentences, plus Paragraph(), which joins the sentences to an exact length. Each list function
 * builds a new QStringList on every call. Paragraph() calls Sentences() once and cycles through
 * it, so it depends only on that list's order and size.
 */
#pragma once

#include <QString>
#include <QStringList>

/// Short Japanese notes of the kinds people leave on a board: single words,
/// half-width katakana, and paragraphs of 20 to 200 characters built from
/// everyday sentences.
namespace JapaneseSamples {

// Mixes kanji, hiragana and katakana words with full-width letters and digits such as "会議室Ａ" and
// "３時".
inline QStringList Words()
{
    return {
        QStringLiteral("会議"),     QStringLiteral("明日"),       QStringLiteral("お知らせ"),
        QStringLiteral("外出中"),   QStringLiteral("休み"),       QStringLiteral("至急"),
        QStringLiteral("連絡"),     QStringLiteral("電話"),       QStringLiteral("留守"),
        QStringLiteral("昼食"),     QStringLiteral("予定"),       QStringLiteral("確認"),
        QStringLiteral("来客"),     QStringLiteral("不在"),       QStringLiteral("打ち合わせ"),
        QStringLiteral("帰宅"),     QStringLiteral("出張"),       QStringLiteral("本日"),
        QStringLiteral("注意"),     QStringLiteral("締切"),       QStringLiteral("ありがとう"),
        QStringLiteral("おはよう"), QStringLiteral("メモ"),       QStringLiteral("テスト"),
        QStringLiteral("コピー"),   QStringLiteral("プリンター"), QStringLiteral("掃除当番"),
        QStringLiteral("資料"),     QStringLiteral("報告書"),     QStringLiteral("請求書"),
        QStringLiteral("牛乳"),     QStringLiteral("買い物"),     QStringLiteral("病院"),
        QStringLiteral("銀行"),     QStringLiteral("宅配便"),     QStringLiteral("回覧板"),
        QStringLiteral("ゴミの日"), QStringLiteral("定休日"),     QStringLiteral("会議室Ａ"),
        QStringLiteral("３時"),
    };
}

// Voiced kana are a base letter plus a separate mark, so "ﾃﾞ" is two QChars. Some entries also
// hold spaces, ASCII digits or the half-width full stop.
inline QStringList HalfWidthKatakana()
{
    return {
        QStringLiteral("ｶｲｷﾞ"),
        QStringLiteral("ｵｼﾗｾ"),
        QStringLiteral("ﾒﾓ"),
        QStringLiteral("ﾃﾞﾝﾜｼﾃｸﾀﾞｻｲ"),
        QStringLiteral("ｺﾝﾆﾁﾊ"),
        QStringLiteral("ｶﾞｲｼｭﾂﾁｭｳ"),
        QStringLiteral("ｽｸﾞﾓﾄﾞﾘﾏｽ"),
        QStringLiteral("ｱｲｳｴｵ"),
        QStringLiteral("ﾃｽﾄ"),
        QStringLiteral("ｺﾋﾟｰ"),
        QStringLiteral("ｷｭｳｼﾞﾂ"),
        QStringLiteral("ﾌｻﾞｲ"),
        QStringLiteral("ｼｭｯﾁｮｳ ｼﾏｽ"),
        QStringLiteral("ﾖﾛｼｸ ｵﾈｶﾞｲｼﾏｽ｡"),
        QStringLiteral("ｱｼﾀ 10ｼﾞ ｶｲｷﾞ"),
        QStringLiteral("ｻﾄｳ ｻﾏ ｶﾗ ﾃﾞﾝﾜ ｱﾘ"),
        QStringLiteral("ｿｳｺ"),
        QStringLiteral("ﾄﾞｱ ｦ ｼﾒﾃ"),
        QStringLiteral("ｺﾞﾐﾊﾞｺ"),
        QStringLiteral("ﾜｲﾌｧｲ ﾉ ﾊﾟｽﾜｰﾄﾞ"),
    };
}

// Thirty sentences, each ending in "。" or "！"; one entry holds two sentences. Paragraph() cycles
// through them in this order.
inline QStringList Sentences()
{
    return {
        QStringLiteral("明日の会議は午後三時からです。"),
        QStringLiteral("資料は各自で印刷してきてください。"),
        QStringLiteral("田中さんから電話がありました。"),
        QStringLiteral("折り返し連絡をお願いします。"),
        QStringLiteral("今日は早めに帰ります。"),
        QStringLiteral("冷蔵庫の牛乳は賞味期限が切れています。"),
        QStringLiteral("プリンターのトナーが少なくなっています。"),
        QStringLiteral("来週の月曜日は定休日です。"),
        QStringLiteral("鍵は受付に預けてあります。"),
        QStringLiteral("宅配便が届いたら棚に置いてください。"),
        QStringLiteral("昼食は会議室で取ります。"),
        QStringLiteral("駐車場の工事は金曜日まで続きます。"),
        QStringLiteral("お客様が十時に来られます。"),
        QStringLiteral("請求書の締切は月末です。"),
        QStringLiteral("新しいパスワードは担当者に聞いてください。"),
        QStringLiteral("エアコンの温度は二十六度に設定してください。"),
        QStringLiteral("回覧板を隣に回しておきました。"),
        QStringLiteral("雨が降りそうなので傘を持って行ってね。"),
        QStringLiteral("夕飯はカレーです。温めて食べてください。"),
        QStringLiteral("病院の予約は水曜日の午前十一時。"),
        QStringLiteral("子どもの迎えは私が行きます。"),
        QStringLiteral("ゴミ出しは燃えるゴミが火曜と金曜。"),
        QStringLiteral("犬の散歩は済ませました。"),
        QStringLiteral("銀行で振込を忘れないこと！"),
        QStringLiteral("報告書を課長に提出済み。"),
        QStringLiteral("サーバーの再起動は夜間に行います。"),
        QStringLiteral("総務部から健康診断のお知らせが来ています。"),
        QStringLiteral("出張の精算書を経理に出してください。"),
        QStringLiteral("机の上の書類には触らないでください。"),
        QStringLiteral("ありがとうございました。また明日。"),
    };
}

/// Paragraphs of about `length` characters: sentences taken in turn from
/// `start`, cut at `length`.
inline QString Paragraph(int start, int length)
{
    const QStringList sentences = Sentences();
    QString text;
    // The loop runs while the text is shorter than `length`, and the modulo wraps the index past
    // the last sentence. Paragraph(0, 20) appends the 15-character first sentence and then the
    // 17-character second one, giving 32 characters. A `length` of zero or less skips the loop.
    for (int i = start; text.size() < length; ++i)
        text += sentences.at(i % sentences.size());
    // Cuts mid-sentence when needed, so that example returns its first 20 characters. Every
    // sentence is in the Basic Multilingual Plane, so size() counts characters exactly.
    return text.left(length);
}

} // namespace JapaneseSamples
