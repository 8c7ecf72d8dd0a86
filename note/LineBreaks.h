#pragma once

/// The characters the memo starts a new line at. Besides "\n" and "\r",
/// QTextDocument ends a block at the paragraph separator and at the two frame
/// marks U+FDD0 and U+FDD1, so a note's line is counted, and kept, at each.
namespace LineBreaks {

inline constexpr char16_t kParagraphSeparator = 0x2029; // also what the document ends each block with
/// The breaks other than "\n" and "\r", in the order the memo numbers them from 1.
inline constexpr char16_t kOtherBreaks[] = {kParagraphSeparator, 0xFDD0, 0xFDD1};

constexpr bool IsBlockBreak(char16_t c)
{
    if (c == u'\n' || c == u'\r')
        return true;
    for (const char16_t other : kOtherBreaks)
        if (c == other)
            return true;
    return false;
}

} // namespace LineBreaks
