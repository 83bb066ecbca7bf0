/*
 * Parses the text form of a dialog template into a Dialog_Template. parse_dialog_template cuts the
 * text into lines, skips blank lines and lines whose first word starts with '#', and passes each
 * remaining line's first word and its Statement_Reader to read_statement. read_statement reads the
 * rest of that line through the reader's word, number and quoted calls. Control keywords and style
 * names are matched exactly and case-sensitively against the two constant tables, and read_styles
 * folds style words onto a starting style. A statement that fails or leaves words over fails the
 * whole parse, and so does a text without a dialog statement.
 */
#include "platform/win/dialog_template.h"

#include <charconv>
#include <cstdint>
#include <utility>

namespace {

struct Style_Name {
    std::string_view name;
    DWORD flag;
};

// Only the names listed here are accepted by name; any other style must be given as a number.
constexpr Style_Name STYLE_NAMES[] = {
    {"WS_POPUP", WS_POPUP},
    {"WS_CHILD", WS_CHILD},
    {"WS_VISIBLE", WS_VISIBLE},
    {"WS_DISABLED", WS_DISABLED},
    {"WS_CAPTION", WS_CAPTION},
    {"WS_BORDER", WS_BORDER},
    {"WS_SYSMENU", WS_SYSMENU},
    {"WS_VSCROLL", WS_VSCROLL},
    {"WS_HSCROLL", WS_HSCROLL},
    {"WS_GROUP", WS_GROUP},
    {"WS_TABSTOP", WS_TABSTOP},
    {"DS_MODALFRAME", DS_MODALFRAME},
    {"DS_SETFOREGROUND", DS_SETFOREGROUND},
    {"DS_SETFONT", DS_SETFONT},
    {"SS_CENTER", SS_CENTER},
    {"SS_CENTERIMAGE", SS_CENTERIMAGE},
    {"SS_SUNKEN", SS_SUNKEN},
    {"BS_MULTILINE", BS_MULTILINE},
    {"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
    {"ES_NUMBER", ES_NUMBER},
    {"CBS_DROPDOWN", CBS_DROPDOWN},
    {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST},
    {"CBS_OWNERDRAWFIXED", CBS_OWNERDRAWFIXED},
    {"CBS_HASSTRINGS", CBS_HASSTRINGS},
    {"CBS_SORT", CBS_SORT},
    {"TBS_AUTOTICKS", TBS_AUTOTICKS},
    {"TBS_BOTH", TBS_BOTH},
    {"TBS_NOTICKS", TBS_NOTICKS},
};

// The kinds of control statement, with the class and the styles each starts from.
struct Control_Kind {
    std::string_view keyword;
    const wchar_t* class_name;
    DWORD style;
    // Whether the statement takes a quoted text after the rectangle; without one, the first word
    // after the rectangle is already a style.
    bool has_text;
};

// The style here is where read_styles starts; WS_CHILD and WS_VISIBLE are added afterwards unless
// a number replaced the style.
constexpr Control_Kind CONTROL_KINDS[] = {
    {"ltext", WC_STATICW, SS_LEFT | WS_GROUP, true},
    {"groupbox", WC_BUTTONW, BS_GROUPBOX, true},
    {"pushbutton", WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, true},
    {"defpushbutton", WC_BUTTONW, BS_DEFPUSHBUTTON | WS_TABSTOP, true},
    {"autocheckbox", WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, true},
    {"autoradiobutton", WC_BUTTONW, BS_AUTORADIOBUTTON, true},
    {"combobox", WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, false},
    {"edittext", WC_EDITW, ES_LEFT | WS_BORDER | WS_TABSTOP, false},
    {"trackbar", TRACKBAR_CLASSW, TBS_HORZ | WS_TABSTOP, false},
};

// Splits one statement into words; a quoted text is one word (without its quotes).
class Statement_Reader {
public:
    // The reader only views `line`, so that text must outlive it; each read consumes what it
    // returns from the front of m_rest.
    explicit Statement_Reader(std::string_view line) : m_rest(line) {}

    bool at_end() {
        skip_blanks();
        return m_rest.empty();
    }

    std::optional<std::string_view> word() {
        skip_blanks();
        // A quote stops a word, so a caller expecting a number or style fails on a text instead of
        // swallowing it; quoted() reads texts.
        if (m_rest.empty() || m_rest.front() == '"')
            return std::nullopt;
        std::size_t end = 0;
        // Only spaces and tabs end a word, so a quote inside a word stays part of it.
        while (end < m_rest.size() && m_rest[end] != ' ' && m_rest[end] != '\t')
            ++end;
        std::string_view found = m_rest.substr(0, end);
        m_rest.remove_prefix(end);
        return found;
    }

    std::optional<int> number() {
        auto text = word();
        if (!text)
            return std::nullopt;
        int value = 0;
        // The whole word must be an int: "12" gives 12, and "-1" is allowed, while "12px", "+5"
        // and out-of-range values fail.
        auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
        if (error != std::errc() || end != text->data() + text->size())
            return std::nullopt;
        return value;
    }

    std::optional<std::wstring> quoted() {
        skip_blanks();
        if (m_rest.empty() || m_rest.front() != '"')
            return std::nullopt;
        std::string text;
        // Starts after the opening quote; the first unescaped quote ends the text and is consumed,
        // so "a\"b" yields a"b.
        for (std::size_t i = 1; i < m_rest.size(); ++i) {
            char c = m_rest[i];
            if (c == '"') {
                m_rest.remove_prefix(i + 1);
                return win::from_utf8(text);
            }
            // A backslash keeps the next character literally, except n, which becomes a line
            // break.
            if (c == '\\' && i + 1 < m_rest.size()) {
                c = m_rest[++i];
                if (c == 'n')
                    c = '\n';
            }
            text += c;
        }
        // No closing quote on this line, so the statement fails.
        return std::nullopt;
    }

private:
    // Called before every read, so words may be separated by any run of spaces, tabs and carriage
    // returns.
    void skip_blanks() {
        while (!m_rest.empty() && (m_rest.front() == ' ' || m_rest.front() == '\t' || m_rest.front() == '\r'))
            m_rest.remove_prefix(1);
    }

    std::string_view m_rest;
};

std::optional<DWORD> style_flag(std::string_view name) {
    for (const Style_Name& style : STYLE_NAMES)
        if (style.name == name)
            return style.flag;
    return std::nullopt;
}

// A style given as a number (decimal or 0x hexadecimal).
std::optional<DWORD> style_number(std::string_view word) {
    int base = 10;
    // The prefix switches to base 16 only when digits follow. "0x80" gives 128, while a bare "0x"
    // stays base 10, parses as 0 with the 'x' left over, and fails.
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        word.remove_prefix(2);
        base = 16;
    }
    DWORD value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    // Unsigned parsing rejects a leading '-', and a value beyond DWORD fails as out of range.
    if (word.empty() || error != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

// Reads the style words to the end of the statement onto `style`: names are added, "NOT
// <name>" taken away, and a number replaces the whole style (`replaced` then tells).
bool read_styles(Statement_Reader& reader, DWORD& style, bool* replaced) {
    // Words apply left to right, so order matters. With `replaced` given, "WS_TABSTOP 0x50000000"
    // yields 0x50000000, while "0x50000000 WS_TABSTOP" yields 0x50010000.
    while (!reader.at_end()) {
        auto word = reader.word();
        if (!word)
            return false;
        // NOT needs a known name right after it; "NOT 0x10" and a trailing NOT both fail.
        if (*word == "NOT") {
            auto name = reader.word();
            auto flag = name ? style_flag(*name) : std::nullopt;
            if (!flag)
                return false;
            style &= ~*flag;
        } else if (auto flag = style_flag(*word)) {
            style |= *flag;
        } else if (auto number = style_number(*word)) {
            // For the dialog's own style (`replaced` null), a number is OR-ed in like a name, so
            // "style WS_POPUP 0x40" keeps WS_POPUP.
            if (!replaced)
                style |= *number;
            else {
                style = *number;
                *replaced = true;
            }
        } else {
            return false;
        }
    }
    return true;
}

const Control_Kind* control_kind(std::string_view keyword) {
    for (const Control_Kind& kind : CONTROL_KINDS)
        if (kind.keyword == keyword)
            return &kind;
    return nullptr;
}

// Reads x, y, width and height.
bool read_rectangle(Statement_Reader& reader, int& x, int& y, int& width, int& height) {
    // The four numbers are read left to right, because each declarator's initialiser is sequenced
    // before the next; any missing one fails and leaves the outputs untouched.
    auto rx = reader.number(), ry = reader.number(), rw = reader.number(), rh = reader.number();
    if (!rx || !ry || !rw || !rh)
        return false;
    x = *rx, y = *ry, width = *rw, height = *rh;
    return true;
}

bool read_statement(std::string_view keyword, Statement_Reader& reader, win::detail::Dialog_Template& dialog,
                    bool& sized) {
    // A repeated dialog, caption or font statement overwrites the earlier value, while style
    // statements accumulate onto dialog.style.
    if (keyword == "dialog") {
        auto width = reader.number(), height = reader.number();
        if (!width || !height)
            return false;
        dialog.width = *width, dialog.height = *height;
        sized = true;
    } else if (keyword == "caption") {
        auto caption = reader.quoted();
        if (!caption)
            return false;
        dialog.caption = std::move(*caption);
    } else if (keyword == "font") {
        auto points = reader.number();
        auto face = reader.quoted();
        if (!points || !face)
            return false;
        dialog.font_points = *points, dialog.font_face = std::move(*face);
    } else if (keyword == "style") {
        if (!read_styles(reader, dialog.style, nullptr))
            return false;
    } else if (const Control_Kind* kind = control_kind(keyword)) {
        win::detail::Dialog_Control control{};
        auto id = reader.number();
        // The order is fixed: id, rectangle, then the text for kinds that have one, then styles.
        if (!id || !read_rectangle(reader, control.x, control.y, control.width, control.height))
            return false;
        if (kind->has_text) {
            auto text = reader.quoted();
            if (!text)
                return false;
            control.text = std::move(*text);
        }
        control.class_name = kind->class_name;
        control.id = *id;
        DWORD style = kind->style;
        bool replaced = false;
        if (!read_styles(reader, style, &replaced))
            return false;
        // Example: "pushbutton 1 10 10 50 14 \"OK\" WS_DISABLED" gives BS_PUSHBUTTON | WS_TABSTOP
        // | WS_DISABLED | WS_CHILD | WS_VISIBLE, whereas a number makes the style exactly that
        // number plus any names after it.
        control.style = replaced ? style : style | WS_CHILD | WS_VISIBLE;
        dialog.controls.push_back(std::move(control));
    } else if (keyword == "bitmap") {
        win::detail::Dialog_Bitmap_Control bitmap{};
        auto id = reader.number(), bitmap_id = reader.number();
        // The bitmap resource id must be positive, while the control id may be any int, such as
        // -1; no text or styles follow.
        if (!id || !bitmap_id || *bitmap_id <= 0 ||
            !read_rectangle(reader, bitmap.x, bitmap.y, bitmap.width, bitmap.height))
            return false;
        bitmap.id = *id, bitmap.bitmap_id = static_cast<UINT>(*bitmap_id);
        dialog.bitmaps.push_back(bitmap);
    } else {
        return false;
    }
    // Words left over after a complete statement make it malformed.
    return reader.at_end();
}

}  // namespace

namespace win::detail {

std::optional<Dialog_Template> parse_dialog_template(std::string_view text) {
    Dialog_Template dialog;
    bool sized = false;
    // Lines are cut at '\n'; the last line needs no newline.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // npos means no newline remains, so the rest is consumed whole and the loop ends.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        Statement_Reader reader(line);
        if (reader.at_end())
            continue;
        auto keyword = reader.word();
        // The keyword is never empty here, because at_end was false and word() fails only on a
        // quote; a line that starts with a quote fails below.
        if (keyword && keyword->front() == '#')
            continue;
        if (!keyword || !read_statement(*keyword, reader, dialog, sized))
            return std::nullopt;
    }
    // Without a dialog statement the size would stay 0 x 0, so the template is rejected.
    if (!sized)
        return std::nullopt;
    return dialog;
}

}  // namespace win::detail
