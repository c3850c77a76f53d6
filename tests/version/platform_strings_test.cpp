// wsprintfA and the counted automation strings.
#include "system/OleAuto.h"
#include "system/WinUser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

TEST(Wsprintf, FormatsTheStringTablePrefix)
{
    char buffer[1024];
    // The return value counts characters written without the terminator. The 16-character prefix,
    // 8 hex digits and a final backslash make 25.
    EXPECT_EQ(wsprintfA(buffer, "\\StringFileInfo\\%08X\\", 0x041103A4u), 25);
    EXPECT_STREQ(buffer, "\\StringFileInfo\\041103A4\\");
    // %08X pads with zeros: 0x40904B0 has seven hex digits and becomes "040904B0".
    wsprintfA(buffer, "%08X", 0x40904B0u);
    EXPECT_STREQ(buffer, "040904B0");
}

TEST(Wsprintf, OutputIsBoundedLikeTheOriginal)
{
    char buffer[1100];
    // Filling with 'x' shows any write beyond the limit. Output stops at 1023 characters plus a
    // terminator at index 1023, so index 1024 must still be 'x'.
    std::memset(buffer, 'x', sizeof buffer);
    const std::string longText(2000, 'a');
    EXPECT_EQ(wsprintfA(buffer, "%s", longText.c_str()), 1023);
    EXPECT_EQ(std::strlen(buffer), 1023u);
    EXPECT_EQ(buffer[1024], 'x');

    char small[8];
    // With a size of 8, seven characters and a terminator fit, and 7 is returned; a size of 0
    // gives -1.
    EXPECT_EQ(wnsprintfA(small, sizeof small, "%s", "0123456789"), 7);
    EXPECT_STREQ(small, "0123456");
    EXPECT_EQ(wnsprintfA(small, 0, "%s", "x"), -1);
}

TEST(CountedString, HoldsTheBytesAfterTheirCount)
{
    BSTR text = SysAllocStringByteLen("1.5.0.19", 8);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringByteLen(text), 8u);
    std::uint32_t prefix = 0;
    // The 4 bytes just before the returned pointer hold the byte count, and two zero bytes follow
    // the text.
    std::memcpy(&prefix, text - 4, 4);
    EXPECT_EQ(prefix, 8u);
    EXPECT_EQ(std::memcmp(text, "1.5.0.19\0\0", 10), 0);
    SysFreeString(text);
}

TEST(CountedString, NullTextGivesZeroBytesAndNullIsHarmless)
{
    // Null text gives zero-filled bytes plus a terminator. A zero length still allocates. A null
    // string has length 0 and can be freed. A length of 0xFFFFFFFF fails with null.
    BSTR zeros = SysAllocStringByteLen(nullptr, 3);
    ASSERT_NE(zeros, nullptr);
    EXPECT_EQ(SysStringByteLen(zeros), 3u);
    EXPECT_EQ(std::memcmp(zeros, "\0\0\0\0\0", 5), 0);
    SysFreeString(zeros);
    BSTR empty = SysAllocStringByteLen("", 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SysStringByteLen(empty), 0u);
    EXPECT_EQ(empty[0], '\0');
    SysFreeString(empty);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    SysFreeString(nullptr);
    EXPECT_EQ(SysAllocStringByteLen("x", 0xFFFFFFFFu), nullptr);
}
