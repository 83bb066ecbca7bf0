#pragma once

// Texts from outside (what a script types, a file path, a message box's text, a reason)
// shown inside one line of a report, so that no character of theirs can cut or split the
// line: quoted, with the quote, the backslash and the control characters escaped as JSON
// writes them, and a long text cut, with its length:
//
//   "Defaults\nwill be used."     "a\u0000b"     "aaaa..." (1048576 characters)

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/win/windows.h"

namespace win {

// The most characters of a text shown between its quotes, escapes counted; a longer text is
// cut there.
inline constexpr std::size_t SHOWN_TEXT_MAX = 160;

// The text quoted and escaped; cut after SHOWN_TEXT_MAX characters with "..." inside the
// quotes and the text's length in characters after them.
WIN_API std::wstring shown_text(std::wstring_view text);
// The same for UTF-8 text.
WIN_API std::string shown_utf8_text(std::string_view text);

}  // namespace win
