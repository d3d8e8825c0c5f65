#include "platform/Windows1252.h"

#include <gtest/gtest.h>

// The code page agrees with Latin-1 except in 0x80..0x9F, where it holds typographic marks;
// characters it cannot hold have no code.
TEST(Windows1252, CodesOfCharacters)
{
    const struct {
        char16_t unit;
        int code;
    } cases[] = {
        { u'A', 65 },
        { u'{', 123 },
        { 0x00B6, 182 },
        { 0x00E9, 233 },
        { 0x00FF, 255 },
        { 0x20AC, 0x80 },
        { 0x2019, 0x92 },
        { 0x201C, 0x93 },
        { 0x2013, 0x96 },
        { 0x2122, 0x99 },
        { 0x0081, 0x81 },
        { 0x0080, -1 },
        { 0x0100, -1 },
        { 0x4E2D, -1 },
        { 0xD83D, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Windows1252::codeOf(QChar(c.unit)), c.code) << int(c.unit);
}

TEST(Windows1252, EveryCodeMapsBackToItsCharacter)
{
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(Windows1252::codeOf(Windows1252::charOf(static_cast<unsigned char>(code))), code) << code;
}
