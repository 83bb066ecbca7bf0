/*
 * Checks HT_String's handling of null input in copy and concatenate, and its printf-style Format,
 * including growth past its first buffer. Also checks the process-wide language reported by
 * GetLanguage.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/host/ht_language.h"
#include "platform/host/ht_string.h"

TEST(Host_String, CopyAndConcatenateTreatNullAsEmpty) {
    // A null source gives an empty string, not a null text pointer.
    HT_String text(nullptr);
    EXPECT_STREQ(text.text(), L"");
    text.copy(L"c:");
    text.concatenate(nullptr);
    text.concatenate(L"\\");
    EXPECT_STREQ(text.text(), L"c:\\");
    EXPECT_EQ(text.length(), 3u);
    text.copy(nullptr);
    EXPECT_TRUE(text.empty());
}

TEST(Host_String, FormatReadsPercentSAsWideAndPercentCapitalSAsNarrow) {
    HT_String maker, os, mixed, translation;
    maker.Format(L" - by %s", L"ORVEL");
    os.Format(L"%d,%d,%d", 2, 6, 1);
    // 2.25 is exact in binary, so %5.1f meets a true tie and rounds to the even digit, giving "
    // 2.2" padded to width 5.
    mixed.Format(L"%S|%ls|%c|%5.1f|%%", "narrow", L"wide", L'x', 2.25);
    // %X prints uppercase hex without leading zeros, so the result has 7 digits.
    translation.Format(L"%X", 0x04B00409u);
    EXPECT_STREQ(maker.text(), L" - by ORVEL");
    EXPECT_STREQ(os.text(), L"2,6,1");
    EXPECT_STREQ(mixed.text(), L"narrow|wide|x|  2.2|%");
    EXPECT_STREQ(translation.text(), L"4B00409");
}

TEST(Host_String, FormatGrowsBeyondItsFirstBuffer) {
    const std::wstring long_text(5000, L'a');
    HT_String text;
    text.Format(L"<%s>", long_text.c_str());
    // 5000 characters plus the two brackets.
    EXPECT_EQ(text.length(), 5002u);
    EXPECT_EQ(std::wstring(text.text()), L"<" + long_text + L">");
}

TEST(Host_Language, DefaultsToEnUsAndCanBeChanged) {
    EXPECT_STREQ(GetLanguage(), L"en-US");
    ht_host::set_language(L"de-DE");
    EXPECT_STREQ(GetLanguage(), L"de-DE");
    ht_host::set_language(nullptr);
    EXPECT_STREQ(GetLanguage(), L"");
    // The language is global state, so the test restores the default for the tests that follow.
    ht_host::set_language(L"en-US");
}
