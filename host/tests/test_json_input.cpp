// The JSON input's whole numbers and the places of faults in a document.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <variant>

#include "host/json_input.h"

namespace {

using nlohmann::json;

// The whole number a value is read as, or the message it is refused with.
std::variant<std::int64_t, std::string> whole_number(const std::string& text, std::int64_t minimum,
                                                     std::int64_t maximum)
{
    const json document = json::parse(text);
    try {
        return Json_Place(document, "copies").integer(minimum, maximum);
    } catch (const Input_Error& error) {
        return std::string(error.what());
    }
}

// A whole number is whole however it is written; a whole number beyond the range is out of
// range, not a fraction.
TEST(Json_Input, WholeNumbersAreWholeHoweverWrittenAndOutOfRangeWithTheRange)
{
    constexpr std::int64_t LOWEST = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t HIGHEST = std::numeric_limits<std::int64_t>::max();
    struct Case {
        const char* text;
        std::int64_t minimum, maximum;
        std::variant<std::int64_t, std::string> read;
    };
    const Case cases[] = {
        {"1e2", 1, 1000, std::int64_t{100}},
        {"100.0", 1, 1000, std::int64_t{100}},
        {"1.5e1", 1, 1000, std::int64_t{15}},
        {"-0.0", -5, 5, std::int64_t{0}},
        {"-2E0", -5, 5, std::int64_t{-2}},
        {"1.5", 1, 1000, std::string("copies: expected a whole number, found a fraction")},
        {"-0.25", -5, 5, std::string("copies: expected a whole number, found a fraction")},
        {"\"7\"", 1, 1000, std::string("copies: expected a whole number, found a text")},
        {"2e3", 1, 1000, std::string("copies: 2000 is out of range (1 to 1000)")},
        {"0.0", 1, 1000, std::string("copies: 0 is out of range (1 to 1000)")},
        {"18446744073709551615", 1, 1000, std::string("copies: 18446744073709551615 is out of range (1 to 1000)")},
        {"18446744073709551616", 1, 1000, std::string("copies: 1.84467e+19 is out of range (1 to 1000)")},
        {"-9223372036854775809", 1, 1000, std::string("copies: -9.22337e+18 is out of range (1 to 1000)")},
        {"-9223372036854775808", 1, 1000, std::string("copies: -9223372036854775808 is out of range (1 to 1000)")},
        {"1e300", 1, 1000, std::string("copies: 1e+300 is out of range (1 to 1000)")},
        {"5", -10, -1, std::string("copies: 5 is out of range (-10 to -1)")},
        // The ends of the 64-bit range, written as integers and with exponents.
        {"9223372036854775807", LOWEST, HIGHEST, HIGHEST},
        {"-9223372036854775808", LOWEST, HIGHEST, LOWEST},
        {"-9.223372036854775808e18", LOWEST, HIGHEST, LOWEST},
        {"9223372036854775808", LOWEST, HIGHEST,
         std::string("copies: 9223372036854775808 is out of range (-9223372036854775808 to 9223372036854775807)")},
        {"9.223372036854775808e18", LOWEST, HIGHEST,
         std::string("copies: 9.22337e+18 is out of range (-9223372036854775808 to 9223372036854775807)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(whole_number(c.text, c.minimum, c.maximum), c.read);
    }
}

// A number the parser refuses (beyond a double) is named with its whole place, the root's
// name included; a member name that would break the message is shown quoted and escaped.
TEST(Json_Input, ANumberBeyondADoubleIsNamedWithItsWholePlace)
{
    struct Case {
        const char* text;
        const char* root;
        const char* message;
    };
    const Case cases[] = {
        {R"([{"click": 1}, {"select": 1002, "row": 1e400}])", "actions",
         "script.json: actions[1].row: the number 1e400 is beyond the range of numbers the program can hold"},
        {R"([[1, -1e400]])", "actions",
         "script.json: actions[0][1]: the number -1e400 is beyond the range of numbers the program can hold"},
        {R"({"copies": 1e400})", "", "script.json: copies: the number 1e400 is beyond the range"},
        {R"({"media": {"size": [1, 2e999]}})", "", "script.json: media.size[1]: the number 2e999 is beyond"},
        {"{\"a\\nb\": 1e400}", "", "script.json: [\"a\\nb\"]: the number 1e400 is beyond"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parse_json_text(c.text, "script.json", c.root);
            ADD_FAILURE() << "accepted";
        } catch (const Input_Error& error) {
            EXPECT_EQ(std::string(error.what()).substr(0, std::string(c.message).size()), c.message);
        }
    }
    // A place deep down is cut, with its length, as is a number of many digits.
    try {
        parse_json_text(std::string(100, '[') + "1e400" + std::string(100, ']'), "script.json", "actions");
        ADD_FAILURE() << "accepted";
    } catch (const Input_Error& error) {
        std::string place = "actions";
        for (int i = 0; i < 100; ++i)
            place += "[0]";
        EXPECT_EQ(std::string(error.what()),
                  "script.json: " + place.substr(0, 200) + "... (307 characters): the number 1e400 is beyond the "
                                                            "range of numbers the program can hold");
    }
    try {
        parse_json_text("[1e4" + std::string(1000, '0') + "]", "script.json", "actions");
        ADD_FAILURE() << "accepted";
    } catch (const Input_Error& error) {
        EXPECT_EQ(std::string(error.what()), "script.json: actions[0]: the number 1e4" + std::string(37, '0') +
                                                 "... (1003 characters) is beyond the range of numbers the program "
                                                 "can hold");
    }
}

// An unknown member's name is shown so that it cannot split the message.
TEST(Json_Input, AnUnknownMemberIsShownOnOneLine)
{
    const json document = json::parse("{\"row\\n2\\u0000\": 1}");
    try {
        Json_Place(document, "actions[0]").expect_only({"row"});
        ADD_FAILURE() << "accepted";
    } catch (const Input_Error& error) {
        EXPECT_EQ(std::string(error.what()), "actions[0]: unknown member \"row\\n2\\u0000\"");
    }
}

}  // namespace
