#include "ui/paper_config_edit_filter.h"

#include <cstdint>

namespace {

bool is_digit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

bool is_sign(wchar_t c)
{
    return c == L'-' || c == L'+';
}

// An optional sign and decimal digits (the filter has already checked that). The edits are
// short, but a text set by a program may be longer: the number saturates far outside every
// range instead of overflowing, so the range check still takes the nearest limit.
std::int64_t to_number(std::wstring_view text)
{
    constexpr std::int64_t saturation = 1'000'000'000'000;
    bool negative = false;
    std::size_t i = 0;
    if (i < text.size() && is_sign(text[i])) {
        negative = text[i] == L'-';
        ++i;
    }
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (magnitude < saturation)
            magnitude = magnitude * 10 + (text[i] - L'0');
    }
    return negative ? -magnitude : magnitude;
}

}  // namespace

Edit_Filter_Decision FilterPaperConfigEdit(std::wstring_view text, const Paper_Config_Edit_Rule& rule)
{
    if (text.empty())
        return {Edit_Filter_Action::keep};
    if (rule.sign_allowed && text.size() == 1 && is_sign(text[0]))
        return {Edit_Filter_Action::keep};
    if (!is_digit(text[0]) && !(rule.sign_allowed && is_sign(text[0])))
        return {Edit_Filter_Action::clear};
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (!is_digit(text[i]))
            return {Edit_Filter_Action::cut, i};
    }
    const std::int64_t number = to_number(text);
    if (number < rule.minimum)
        return {Edit_Filter_Action::replace, 0, rule.minimum, rule.minimum_text};
    if (number > rule.maximum)
        return {Edit_Filter_Action::replace, 0, rule.maximum, rule.maximum_text};
    return {Edit_Filter_Action::accept, 0, static_cast<int>(number)};
}
