/*
 * Checks the memory layout and copying of the shared containers, and that a new draw database
 * starts empty. DynArray and DynString keep a 32-bit count in the four bytes just before the first
 * element, and DynString also ends its text with a zero. An empty DynArray holds no storage at
 * all. ShortString keeps a length alongside a fixed number of characters, cutting or clamping
 * anything longer.
 */
#include "framework/lotto.h"

#include <gtest/gtest.h>

TEST(DynArray, CountSitsInFourBytesBeforeFirstElement)
{
    DynArray<int32_t> a;
    EXPECT_EQ(a.Data(), nullptr);
    EXPECT_EQ(a.Length(), 0);
    a.SetLength(5);
    ASSERT_NE(a.Data(), nullptr);
    int32_t stored;
    // memcpy reads the four bytes as a count without assuming they are aligned for an int32_t.
    std::memcpy(&stored, reinterpret_cast<const char*>(a.Data()) - 4, 4);
    EXPECT_EQ(stored, 5);
    // Elements added by SetLength start at zero.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a[i], 0);
    a.SetLength(0);
    EXPECT_EQ(a.Data(), nullptr);
}

TEST(DynArray, ResizeKeepsElementsAndZeroesNewOnes)
{
    DynArray<DynArray<uint8_t>> a;
    a.SetLength(2);
    a[0].SetLength(3);
    a[0][2] = 7;
    a[1].SetLength(1);
    a[1][0] = 9;
    a.SetLength(4);
    EXPECT_EQ(a[0].Length(), 3);
    EXPECT_EQ(a[0][2], 7);
    EXPECT_EQ(a[1][0], 9);
    EXPECT_TRUE(a[3].Empty());
    a.SetLength(1); // destroys the dropped inner arrays (checked under ASan)
    EXPECT_EQ(a.Length(), 1);
    EXPECT_THROW(a.SetLength(-1), std::length_error);
}

TEST(DynArray, CopyIsDeep)
{
    DynArray<DynArray<int32_t>> a;
    a.SetLength(1);
    a[0].SetLength(2);
    a[0][1] = 42;
    // Copies are deep: b's inner array gets its own storage, so writing through b leaves a
    // unchanged.
    DynArray<DynArray<int32_t>> b = a;
    b[0][1] = 1;
    EXPECT_EQ(a[0][1], 42);
    EXPECT_NE(a[0].Data(), b[0].Data());
    a = b;
    EXPECT_EQ(a[0][1], 1);
}

TEST(DynArray, AppendAndDeleteKeepOrder)
{
    DynArray<int32_t> a;
    for (int i = 1; i <= 4; ++i)
        a.Append(i * 10);
    a.Delete(1);
    ASSERT_EQ(a.Length(), 3);
    EXPECT_EQ(a[0], 10);
    EXPECT_EQ(a[1], 30);
    EXPECT_EQ(a[2], 40);
    // After the delete the length is 3, so index 3 is one past the end and throws.
    EXPECT_THROW(a.Delete(3), std::out_of_range);
    a.Append(a[0]); // an element of the array itself
    EXPECT_EQ(a[3], 10);
}

TEST(DynString, LengthPrefixedAndZeroTerminated)
{
    DynString s("/tmp/x.qvx");
    // The text has 10 characters, so the terminating zero sits at index 10.
    EXPECT_EQ(s.Length(), 10);
    int32_t stored;
    std::memcpy(&stored, s.c_str() - 4, 4);
    EXPECT_EQ(stored, 10);
    EXPECT_EQ(s.c_str()[10], '\0');
    DynString empty;
    EXPECT_TRUE(empty.Empty());
    EXPECT_STREQ(empty.c_str(), "");
    s = "";
    EXPECT_TRUE(s.Empty());
    DynString t("abc");
    t = t.View().substr(1); // assigning from its own characters
    EXPECT_EQ(t, "bc");
}

TEST(ShortString, LongerTextIsCutToCapacity)
{
    ShortString<5> s;
    s = "abcdefgh";
    EXPECT_EQ(s.Length(), 5);
    EXPECT_EQ(s.View(), "abcde");
    s = "xy";
    EXPECT_EQ(s.View(), "xy");
    // The byte after the shorter text is zeroed again.
    EXPECT_EQ(s.Chars[2], 0);
}

// An empty label of the cards is a view without an address; the sanitized
// build fails here when that address reaches memmove.
TEST(ShortString, AnEmptyViewWithoutAddressClearsTheText)
{
    ShortString<5> s("abc");
    s = std::string_view();
    EXPECT_EQ(s.Length(), 0);
    EXPECT_EQ(s.View(), "");
    EXPECT_EQ(s.Chars[0], 0);
}

TEST(ShortString, StoredLengthBeyondCapacityIsClamped)
{
    const unsigned char raw[6] = {200, 'a', 'b', 'c', 'd', 'e'};
    ShortString<5> s;
    // The stored length byte says 200 but the capacity is 5, so Len is clamped to 5 and only five
    // characters are read.
    s.LoadStored(raw);
    EXPECT_EQ(s.Len, 5);
    EXPECT_EQ(s.View(), "abcde");
}

TEST(DrawDatabase, NewObjectIsEmpty)
{
    TQOV_Lotto db;
    EXPECT_EQ(db.Main_Number_Sets.Length(), 0);
    EXPECT_EQ(db.User_Number_Sets.Length(), 0);
    EXPECT_EQ(db.Games.Length(), 0);
    EXPECT_EQ(db.Draws.Length(), 0);
    EXPECT_EQ(db.Title.Length(), 0);
    EXPECT_EQ(db.Kind.Length(), 0);
    EXPECT_EQ(db.Plugins_Window, 0u);
    // Draw_Days is checked at indexes 1 to 7.
    for (int d = 1; d <= 7; ++d)
        EXPECT_FALSE(db.Draw_Days[d]);
}
