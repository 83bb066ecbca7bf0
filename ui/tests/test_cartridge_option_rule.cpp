// The cartridge options a paper type allows.

#include <gtest/gtest.h>

#include "ui/cartridge_option_rule.h"

namespace {

struct Rule_Case {
    int paper;
    int option_before;
    bool enabled[3];
    int option_after;
    bool checked[3];
};

constexpr bool Y = true;
constexpr bool N = false;

constexpr Rule_Case RuleCases[] = {
    // 2 and 6: options 0 and 1; 1 stays, 0 and 2 become 0.
    { 2, 2, {Y, Y, N}, 0, {Y, N, N}},
    { 2, 1, {Y, Y, N}, 1, {N, Y, N}},
    { 6, 0, {Y, Y, N}, 0, {Y, N, N}},
    // 4 and 5: option 2 only.
    { 4, 1, {N, N, Y}, 2, {N, N, Y}},
    { 5, 0, {N, N, Y}, 2, {N, N, Y}},
    // 7 to 11: option 0 only.
    { 7, 2, {Y, N, N}, 0, {Y, N, N}},
    {11, 1, {Y, N, N}, 0, {Y, N, N}},
    // 0, 1, 3 and paper types outside the list: every option, the option kept.
    { 0, 2, {Y, Y, Y}, 2, {N, N, Y}},
    { 1, 1, {Y, Y, Y}, 1, {N, Y, N}},
    { 3, 0, {Y, Y, Y}, 0, {Y, N, N}},
    {12, 1, {Y, Y, Y}, 1, {N, Y, N}},
    {-1, 2, {Y, Y, Y}, 2, {N, N, Y}},
    // An option outside 0 to 2 from a configuration written elsewhere.
    { 3, 3, {Y, Y, Y}, 3, {N, N, N}},
    { 4, 7, {N, N, Y}, 2, {N, N, Y}},
    { 9, -1, {Y, N, N}, 0, {Y, N, N}},
};

TEST(CartridgeOptionRule, EnablesMovesAndChecksByPaperType)
{
    for (const Rule_Case& c : RuleCases) {
        const Cartridge_Option_Choice choice = CartridgeOptionChoiceFor(c.paper, c.option_before);
        SCOPED_TRACE(testing::Message() << "paper " << c.paper << " option " << c.option_before);
        EXPECT_EQ(choice.option, c.option_after);
        for (int radio = 0; radio < 3; ++radio) {
            EXPECT_EQ(choice.enabled[radio], c.enabled[radio]) << "radio " << radio;
            EXPECT_EQ(choice.checked[radio], c.checked[radio]) << "radio " << radio;
        }
    }
}

}  // namespace
