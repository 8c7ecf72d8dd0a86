#pragma once

#include <QByteArrayView>

/// What a pass over bytes read as UTF-8 finds, without building the text:
/// enough to tell valid UTF-8, and UTF-8 with a few broken sequences, from
/// the other encodings, fast.
struct Utf8Scan
{
    qsizetype errors = 0;   // bytes or cut sequences that are no UTF-8
    qsizetype wide = 0;     // valid sequences of three or four bytes (kana, kanji and beyond)
    qsizetype controls = 0; // C0 controls other than tab, line breaks and form feed; DEL; C1 controls

    bool valid() const { return errors == 0; }

    static Utf8Scan of(QByteArrayView bytes);
};
