#pragma once

// The decision of the Paper Config dialog's edit filters: what an edit's new text means for
// its value. The dialog carries the decision out on its controls; setting an edit's text
// runs the filter again on the new text, so a cut or a replacement settles in one more pass.

#include <cstddef>
#include <string_view>

#include "ui/paper_config_controls.h"

enum class Edit_Filter_Action {
    keep,     // empty, or only a sign: the value keeps its last number, the text stays
    clear,    // does not start with a digit (or an allowed sign): the edit is emptied
    cut,      // a character that is not a digit after the first: the text is cut before it
    replace,  // a number outside the range: the text becomes the nearest limit's text
    accept,   // a number in the range
};

struct Edit_Filter_Decision {
    Edit_Filter_Action action;
    std::size_t cut_length = 0;               // cut: the characters kept
    int value = 0;                            // replace, accept: the new value
    const wchar_t* replacement_text = nullptr;  // replace: the limit's text
};

Edit_Filter_Decision FilterPaperConfigEdit(std::wstring_view text, const Paper_Config_Edit_Rule& rule);
