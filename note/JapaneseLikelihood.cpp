#include "note/JapaneseLikelihood.h"

#include <QSet>

namespace JapaneseLikelihood {

namespace {

#include "note/KanjiLevels.inc"

/// Everyday kanji, written by hand: those taught in the first three school
/// years and those that fill notes left at home and at work.
constexpr char16_t kEverydayKanji[] =
    u"一右雨円王音下火花貝学気九休玉金空月犬見五口校左三山子四糸字耳七車手十出女小上森人水正生青夕石赤千川先早草足村"
    u"大男竹中虫町天田土二日入年白八百文木本名目立力林六"
    u"引羽雲園遠何科夏家歌画回会海絵外角楽活間丸岩顔汽記帰弓牛魚京強教近兄形計元言原戸古午後語工公広交光考行高黄合谷国"
    u"黒今才細作算止市矢姉思紙寺自時室社弱首秋週春書少場色食心新親図数西声星晴切雪船線前組走多太体台地池知茶昼長鳥朝直"
    u"通弟店点電刀冬当東答頭同道読内南肉馬売買麦半番父風分聞米歩母方北毎妹万明鳴毛門夜野友用曜来里理話"
    u"悪安暗医委意育員院飲運泳駅央横屋温化荷界開階寒感漢館岸起期客究急級宮球去橋業曲局銀区苦具君係軽血決研県庫湖向幸港"
    u"号根祭皿仕死使始指歯詩次事持式実写者主守取酒受州拾終習集住重宿所暑助昭消商章勝乗植申身神真深進世整昔全相送想息速族"
    u"他打対待代第題炭短談着注柱丁帳調追定庭笛鉄転都度投豆島湯登等動童農波配倍箱畑発反坂板皮悲美鼻筆氷表秒病品負部服福物"
    u"平返勉放味命面問役薬由油有遊予羊洋葉陽様落流旅両緑礼列練路和"
    u"済連絡確認議資料報告請締留張宅便覧掃除忘届預置続駐担賞限冷蔵鍵付到約変更延遅刻欠席参加込提準備完了信購支払振残暇"
    u"祝伝郵宛件殿御課営総務経接要至必禁在戻保管利開携帯宛願頼済依頂致存知承諾及迄頃様々際特別当番掃機械修故障点検交換"
    u"電池充器具鉛筆袋紙箱缶瓶燃捨粗収集曜午睡眠起床夕飯朝晩弁冷凍解凍洗濯干乾燥除湿暖房換気窓閉施錠留守番犬猫散歩餌";

const QSet<char16_t> &EverydayKanji()
{
    static const QSet<char16_t> set = [] {
        QSet<char16_t> s;
        for (const char16_t c : kEverydayKanji)
            if (c)
                s.insert(c);
        return s;
    }();
    return set;
}

bool InBits(const unsigned char *bits, char32_t c)
{
    if (c < kKanjiFirst || c > kKanjiLast)
        return false;
    const char32_t i = c - kKanjiFirst;
    return bits[i / 8] & (1u << (i % 8));
}

bool IsHalfWidthKana(char16_t c)
{
    return c >= 0xFF61 && c <= 0xFF9F;
}

/// Full-width punctuation that half-width notes use too.
bool IsCommonPunctuation(char16_t c)
{
    return (c >= 0x3001 && c <= 0x3003) || (c >= 0x3008 && c <= 0x3011) || c == 0x30FB || c == 0x30FC || c == 0xFF01
        || c == 0xFF08 || c == 0xFF09 || c == 0xFF0C || c == 0xFF0E || c == 0xFF1A || c == 0xFF1F || c == 0xFF5E
        || c == 0x301C || c == 0x2026 || c == 0x2015 || c == 0x2010 || c == 0xFF0F || c == 0x203B || c == 0x3012;
}

bool IsAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

/// ﾞ follows ｳ, ｶ to ﾄ, ﾊ to ﾎ; ﾟ follows ﾊ to ﾎ.
bool TakesVoicedMark(char16_t c)
{
    return c == 0xFF73 || (c >= 0xFF76 && c <= 0xFF84) || (c >= 0xFF8A && c <= 0xFF8E);
}

bool TakesSemiVoicedMark(char16_t c)
{
    return c >= 0xFF8A && c <= 0xFF8E;
}

/// Small ｬ ｭ ｮ follow the kana of the i row (ｷ ｼ ﾁ ﾆ ﾋ ﾐ ﾘ) and their voiced
/// forms; small ｧ to ｫ follow a few kana in loan words.
bool TakesSmallKana(char16_t previous, char16_t small)
{
    const bool iRow = previous == 0xFF77 || previous == 0xFF7C || previous == 0xFF81 || previous == 0xFF86
        || previous == 0xFF8B || previous == 0xFF90 || previous == 0xFF98 || previous == 0xFF9E || previous == 0xFF9F;
    if (small >= 0xFF6C && small <= 0xFF6E)
        return iRow;
    // ｳｨ ｳｪ ｳｫ ｸｧ ｼｪ ﾁｪ ﾂｧ ﾃｨ ﾄｩ ﾌｧ ﾌｨ ﾌｪ ﾌｫ ｳﾞｧ ﾃﾞｨ ﾃﾞｭ …
    return previous == 0xFF73 || previous == 0xFF78 || previous == 0xFF7C || previous == 0xFF81 || previous == 0xFF82
        || previous == 0xFF83 || previous == 0xFF84 || previous == 0xFF8C || previous == 0xFF9E;
}

/// Half-width katakana that cannot stand where they are: marks, small kana and
/// the long-vowel mark after no kana, small kana after the wrong one.
double HalfWidthOddity(char16_t previous, char16_t c)
{
    const bool afterKana = IsHalfWidthKana(previous) && previous >= 0xFF66;
    if (c == 0xFF9E)
        return TakesVoicedMark(previous) ? 0 : 6;
    if (c == 0xFF9F)
        return TakesSemiVoicedMark(previous) ? 0 : 6;
    if (c == 0xFF70) // ｰ
        return afterKana ? 0 : 4;
    if (c >= 0xFF67 && c <= 0xFF6E)
        return TakesSmallKana(previous, c) ? 0 : 5;
    if (c == 0xFF6F) // ｯ
        return afterKana ? 0 : 4;
    if (c == 0xFF9D && !afterKana) // ﾝ
        return 3;
    if (c == 0xFF66) // ｦ, the particle, follows a word
        return afterKana || previous >= 0x3000 ? 1 : 4;
    if (c == 0xFF63 || c == 0xFF64 || c == 0xFF65) // ｣ ､ ･ close or follow something
        return previous == 0 || previous == u'\n' ? 4 : 1;
    return 0;
}

/// What a half-width katakana costs in a note of them: less where it can only
/// be a kana bound to the one before (a sound mark, ｰ, a small kana after the
/// kana it follows, ﾝ ending a syllable), which a misreading of two-byte
/// codes seldom makes.
double HalfWidthCost(char16_t previous, char16_t c)
{
    const bool afterKana = IsHalfWidthKana(previous) && previous >= 0xFF66;
    if ((c == 0xFF9E && TakesVoicedMark(previous)) || (c == 0xFF9F && TakesSemiVoicedMark(previous)))
        return 2.0;
    if (afterKana && (c == 0xFF70 || (c >= 0xFF67 && c <= 0xFF6E && TakesSmallKana(previous, c))))
        return 2.5;
    if (afterKana && c == 0xFF9D && previous != 0xFF9D)
        return 3.0;
    return 4.2;
}

} // namespace

double Cost(QStringView text)
{
    double cost = 0;
    char16_t previous = 0;
    const QSet<char16_t> &everyday = EverydayKanji();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\n' || c == u'\r') {
            cost += 2.0;
        } else if (c == u' ' || c == u'\t') {
            cost += 2.5;
        } else if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xFFFD) {
            cost += 15;
        } else if (c < 0x7F) {
            cost += 3.0;
            if (IsAsciiLetter(c) && IsHalfWidthKana(previous))
                cost += 3;
        } else if (c >= 0x3041 && c <= 0x3093) {
            cost += 3.8;
        } else if ((c >= 0x30A1 && c <= 0x30F3) || c == 0x30FC) {
            cost += 5.0;
        } else if (IsCommonPunctuation(c)) {
            cost += 4.5;
        } else if (IsHalfWidthKana(c)) {
            // Beside kana and kanji as in notes of their own: ｶﾞｽ代, 修理ﾒﾓ.
            cost += HalfWidthCost(previous, c);
            cost += HalfWidthOddity(previous, c);
            if (IsAsciiLetter(previous))
                cost += 3;
        } else if (c >= kKanjiFirst && c <= kKanjiLast) {
            cost += everyday.contains(c) ? 6.5 : InBits(kLevel1, c) ? 8.0 : InBits(kLevel2, c) ? 12.0 : 13.0;
        } else if (c >= 0x3400 && c <= 0x4DBF) {
            cost += 14.0; // kanji no Japanese encoding but UTF has
        } else if (c >= 0xAC00 && c <= 0xD7A3) {
            cost += 12.0; // hangul
        } else if ((c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A)) {
            cost += 6.0; // full-width letters and digits
        } else if (c >= 0x2460 && c <= 0x2473) {
            cost += 8.0; // ① to ⑳
        } else if (c >= 0xE000 && c <= 0xF8FF) {
            cost += 15; // private use: user-defined characters
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            cost += 7.0; // half of an emoji or a rare kanji
        } else if (c >= 0xA0 && c <= 0xBF) {
            cost += 6.0; // Latin-1 signs: ¥ £ ° ± …
        } else if (c >= 0xC0 && c <= 0xFF) {
            cost += 7.5; // accented Latin letters
        } else if (c >= 0x100 && c <= 0x17F) {
            cost += 9.0;
        } else if (c >= 0x3000 && c <= 0x303F) {
            cost += c == 0x3005 ? 5.0 : 7.0; // 々, and the other CJK signs: 〆 〒 〇 …
        } else if ((c >= 0x2000 && c <= 0x2BFF) || (c >= 0x0370 && c <= 0x04FF) || (c >= 0x3200 && c <= 0x33FF)
                   || (c >= 0xFF00 && c <= 0xFFEF)) {
            cost += 9.0; // symbols, arrows, box drawing, Greek, Cyrillic, full-width signs
        } else {
            cost += 12.0; // scripts a Japanese note does not use: what misreadings are made of
        }
        previous = c;
    }
    return cost;
}

QStringView JudgedStart(QStringView text)
{
    constexpr qsizetype kJudged = 64 * 1024;
    return text.first(qMin(text.size(), kJudged));
}

} // namespace JapaneseLikelihood
