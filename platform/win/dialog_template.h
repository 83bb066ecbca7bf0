#pragma once

// Reading of the dialog template resources described in platform/win/dialogs.h.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/dialogs.h"

namespace win::detail {

struct Dialog_Control {
    std::wstring class_name;  // "Static", "Button", "ComboBox", "Edit", "msctls_trackbar32"
    int id;
    int x, y, width, height;
    std::wstring text;
    DWORD style;              // WS_CHILD and WS_VISIBLE included
};

struct Dialog_Bitmap_Control {
    int id;
    UINT bitmap_id;
    int x, y, width, height;
};

struct Dialog_Template {
    int width = 0, height = 0;
    std::wstring caption;
    int font_points = 0;
    std::wstring font_face;
    DWORD style = 0;
    std::vector<Dialog_Control> controls;  // in template order
    std::vector<Dialog_Bitmap_Control> bitmaps;
};

// The template the text describes; nothing when a statement is unknown or malformed, or the
// size is missing.
std::optional<Dialog_Template> parse_dialog_template(std::string_view text);

}  // namespace win::detail
