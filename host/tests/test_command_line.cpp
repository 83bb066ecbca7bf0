// Which argument bytes plothost can hand the driver as Unicode text.

#include <gtest/gtest.h>

#include <string>

#include "host/command_line.h"

namespace {

// Each case is named in SCOPED_TRACE so a failure says which one. The cases cover every encoding
// length and the last code point, then each kind of rejection: stray lead and continuation bytes,
// sequences cut short or broken by ASCII, overlong forms, surrogates, and values past U+10FFFF.
TEST(Command_Line, OnlyValidUtf8IsTakenAsText) {
    const struct {
        const char* what;
        std::string bytes;
        bool valid;
    } cases[] = {
        {"ASCII", "out.prn", true},
        {"two bytes (e acute)", "caf\xC3\xA9.prn", true},
        {"three bytes (euro sign)", "\xE2\x82\xAC.prn", true},
        {"four bytes (U+10348)", "\xF0\x90\x8D\x88.prn", true},
        {"the last code point, U+10FFFF", "\xF4\x8F\xBF\xBF", true},
        {"a byte that leads nothing", "out\xFF.prn", false},
        {"a continuation byte alone", "\x80", false},
        {"cut short at the end", "caf\xC3", false},
        {"a lead followed by ASCII", "\xE2\x82x", false},
        {"overlong two bytes (slash)", "\xC0\xAF", false},
        {"overlong three bytes (e acute)", "\xE0\x83\xA9", false},
        {"overlong four bytes (U+FFFF)", "\xF0\x8F\xBF\xBF", false},
        {"a surrogate, U+D800", "\xED\xA0\x80", false},
        {"a surrogate, U+DFFF", "\xED\xBF\xBF", false},
        {"beyond Unicode, U+110000", "\xF4\x90\x80\x80", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(is_utf8(c.bytes), c.valid);
    }
}

// ADD_FAILURE catches a call that returns instead of throwing. The message must give the
// argument's description and its bytes in quotes, each invalid byte as a lower-case \x pair. A
// valid argument comes back decoded as a wide string.
TEST(Command_Line, ArgumentThatIsNotUtf8IsRefusedWithItsBytesShown) {
    try {
        utf8_argument("out\xFF\x01.prn", "the path of --to-file");
        ADD_FAILURE() << "taken";
    } catch (const Usage_Error& error) {
        EXPECT_NE(std::string(error.what()).find("the path of --to-file \"out\\xff\\x01.prn\" is not valid UTF-8"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_EQ(utf8_argument("caf\xC3\xA9", "a name"), L"caf\u00E9");
}

}  // namespace
