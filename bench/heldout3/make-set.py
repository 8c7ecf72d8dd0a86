#!/usr/bin/env python3
"""Writes the third held-out set (notes.txt beside this script) from the word
lists below: half-width katakana joined to kanji in a few ways, words of one to
four characters, and short memos that mix both. The lists were written for this
set alone, before the detector was changed with it in view; a fixed seed keeps
the set the same on every run.

    make-set.py [OUTPUT]"""
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# Half-width katakana words: loan words and names as receipts and old
# terminals print them.
HALFWIDTH = [
    "ﾌﾟﾘﾝﾀ", "ﾚｼｰﾄ", "ﾀｸｼｰ", "ｺﾋﾟｰ", "ﾎﾞｰﾙﾍﾟﾝ", "ﾄｲﾚ", "ｴｱｺﾝ", "ﾊﾟｿｺﾝ", "ﾃﾞﾝﾁ", "ｶﾚﾝﾀﾞｰ",
    "ﾊﾞｽ", "ﾀｵﾙ", "ｽｰﾂ", "ｸﾘｰﾆﾝｸﾞ", "ｹｰｷ", "ﾊﾟﾝ", "ﾊﾞﾀｰ", "ﾁｰｽﾞ", "ﾄﾏﾄ", "ﾚﾀｽ",
    "ｿｰｽ", "ﾏﾖﾈｰｽﾞ", "ﾋﾞｰﾙ", "ﾜｲﾝ", "ｶﾞﾑ", "ﾃｨｯｼｭ", "ﾗｯﾌﾟ", "ｽﾎﾟﾝｼﾞ", "ﾌｨﾙﾀｰ", "ｾﾛﾃｰﾌﾟ",
    "ﾔﾏﾀﾞ", "ｽｽﾞｷ", "ﾀﾅｶ", "ｻﾄｳ", "ﾏｴﾀﾞ", "ﾓﾘ", "ｲﾄｳ", "ｶﾄｳ", "ﾊﾝｺ", "ﾒﾓ",
]

# Kanji words: what such a word is paired with in a note.
KANJI = [
    "交換", "購入", "予約", "返却", "精算", "集金", "故障", "点検", "持参", "発注",
    "様", "宛", "済", "代", "用", "分", "店", "課長", "部長", "係",
    "月曜", "明日", "午後", "来週", "三時", "受付", "会議室", "駐車場", "二階", "本社",
    "新品", "切れ", "不足", "注意", "確認", "連絡", "至急", "保管", "廃棄", "請求書",
]

# Words of one to four characters, in every script a note uses.
SHORT = [
    "傘", "鍵", "桜", "窓", "棚", "箸", "猫", "麦", "梅", "蔵",
    "洗剤", "歯医者", "切手", "封筒", "印鑑", "定期券", "灯油", "網戸", "湿布", "目薬",
    "ごみ", "おやつ", "ねぎ", "みかん", "すし", "たまご", "お茶", "お米", "だし", "のり",
    "メモ", "ノート", "ピザ", "カレー", "パン屋", "ゴミ袋", "電球", "水道代", "参観日", "買い物",
    "ﾒﾓ", "ﾊﾟﾝ", "ｺﾞﾐ", "ﾍﾞﾙ", "ﾈｺ", "ﾐｶﾝ", "ｿﾊﾞ", "ｳﾄﾞﾝ", "ﾊﾞﾀｰ", "ﾃﾞﾝﾜ",
]

LINKS = ["", "ﾉ", "ｦ", " "]


def halfwidth_with_kanji(rng, count):
    made = set()
    while len(made) < count:
        hw, kanji = rng.choice(HALFWIDTH), rng.choice(KANJI)
        shape = rng.randrange(4)
        if shape == 0:
            note = hw + kanji
        elif shape == 1:
            note = kanji + hw
        elif shape == 2:
            note = hw + rng.choice(LINKS) + kanji
        else:
            note = kanji + " " + hw + rng.choice(["", "ｱﾘ", "ﾅｼ", "ﾏﾃﾞ"])
        made.add(note)
    return sorted(made)


def memos(rng, count):
    made = []
    for _ in range(count):
        lines = []
        for _ in range(rng.randrange(2, 5)):
            hw, kanji = rng.choice(HALFWIDTH), rng.choice(KANJI)
            lines.append(rng.choice(["・", "", "□"]) + hw + rng.choice(["", " "]) + kanji
                         + rng.choice(["", "。", " " + str(rng.randrange(1, 20)) + "個"]))
        made.append("\n".join(lines))
    return made


def main():
    rng = random.Random(20261215)
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "notes.txt")
    blocks = ["# The third held-out set, written by make-set.py from its own word lists;",
              "# run through the detector before the change it was made for."]
    for kind, items in (("hwkanji", halfwidth_with_kanji(rng, 60)), ("short", SHORT),
                        ("hwmemo", memos(rng, 12))):
        for text in items:
            blocks += ["= " + kind, text, "--"]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(blocks) + "\n")


if __name__ == "__main__":
    main()
