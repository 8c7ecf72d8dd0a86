#pragma once

#include "board/BoardFile.h"
#include "board/Utf8Scan.h"

#include <QByteArrayView>

/// Which encoding a note is in when its bytes carry no byte-order mark and are
/// not valid UTF-8: UTF-8 with a few broken sequences, Shift_JIS (CP932) or
/// EUC-JP, chosen by which of them reads the bytes without errors and, when
/// both Japanese encodings do, by ICU's character-set detector.
namespace EncodingDetector {

struct Reading
{
    BoardFile::Encoding encoding = BoardFile::Encoding::Utf8;
    QString text;          // as read, line breaks untouched
    qsizetype errors = 0;  // sequences shown as U+FFFD, and control characters
    bool notText = false;  // no candidate explains the bytes
};

/// `utf8` is the caller's pass over the bytes as UTF-8.
Reading Read(QByteArrayView bytes, const Utf8Scan &utf8);

/// Characters that text files do not hold: C0 controls other than tab, line
/// breaks and form feed, DEL and the C1 controls.
qsizetype ControlCount(QStringView text);

} // namespace EncodingDetector
