#include "note/Utf8Scan.h"

namespace {

bool IsContinuation(uchar byte)
{
    return byte >= 0x80 && byte <= 0xBF;
}

} // namespace

Utf8Scan Utf8Scan::of(QByteArrayView bytes)
{
    Utf8Scan scan;
    const auto *data = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const uchar lead = data[i];
        if (lead < 0x80) {
            if (lead < 0x20)
                scan.controls += lead != '\t' && lead != '\n' && lead != '\r' && lead != '\f';
            else
                scan.controls += lead == 0x7F;
            ++i;
            continue;
        }
        // The length and the range of the second byte, as Unicode's table of
        // well-formed sequences gives them (no overlong forms, no surrogates).
        qsizetype length = 0;
        uchar low = 0x80;
        uchar high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        qsizetype matched = 1;
        if (length > 0 && i + 1 < size && data[i + 1] >= low && data[i + 1] <= high) {
            matched = 2;
            while (matched < length && i + matched < size && IsContinuation(data[i + matched]))
                ++matched;
        }
        if (matched < length || length == 0) {
            ++scan.errors; // one for the lead byte and what of its sequence was there
            i += matched;
            continue;
        }
        if (length == 2)
            scan.controls += lead == 0xC2 && data[i + 1] < 0xA0;
        else
            ++scan.wide;
        i += length;
    }
    return scan;
}
