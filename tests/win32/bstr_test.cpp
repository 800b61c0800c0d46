/*
 * Checks strings whose length is a stored byte count rather than the distance to a terminator.
 * Each test frees what it allocates, since the fixture expects no live strings afterwards.
 */
#include "tests/win32/com_test_support.h"

#include "win32/bstr.h"

#include <cstring>

namespace didevod::test {
namespace {

using BstrTest = ComLayerTest;

TEST_F(BstrTest, LengthComesFromThePrefixAndMayHoldNuls)
{
    const char16_t text[] = u"ab\0cd";
    BSTR string = SysAllocStringLen(text, 5);
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(SysStringLen(string), 5u);
    EXPECT_EQ(SysStringByteLen(string), 10u);
    std::uint32_t prefix = 0;
    // The count occupies the four bytes in front of the first character: 5 characters of 2 bytes
    // give 10, with the terminator left out.
    std::memcpy(&prefix, reinterpret_cast<const char*>(string) - sizeof prefix, sizeof prefix);
    EXPECT_EQ(prefix, 10u);
    EXPECT_EQ(string[5], u'\0');
    EXPECT_EQ(std::memcmp(string, text, sizeof text), 0);
    SysFreeString(string);
}

TEST_F(BstrTest, AllocStringStopsAtTheFirstNul)
{
    BSTR string = SysAllocString(u"ab\0cd");
    EXPECT_EQ(SysStringLen(string), 2u);
    SysFreeString(string);
}

TEST_F(BstrTest, NullAndEmptyStrings)
{
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);

    BSTR zeros = SysAllocStringLen(nullptr, 3);
    ASSERT_NE(zeros, nullptr);
    EXPECT_EQ(SysStringLen(zeros), 3u);
    EXPECT_EQ(zeros[0], u'\0');
    EXPECT_EQ(zeros[2], u'\0');
    SysFreeString(zeros);
}

TEST_F(BstrTest, RefusesALengthTheByteCountCannotHold)
{
    // 0x80000000 characters of 2 bytes need 0x100000000 bytes, which wraps to 0 in a 32-bit count.
    EXPECT_EQ(SysAllocStringLen(u"x", 0x80000000u), nullptr);
}

}  // namespace
}  // namespace didevod::test
