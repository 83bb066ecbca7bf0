#include "platform/win/dialog_template.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

namespace {

struct Style_Name {
    std::string_view name;
    DWORD flag;
};

constexpr std::array<Style_Name, 7> STYLE_NAMES = {{
    {"WS_POPUP", WS_POPUP},
    {"WS_VISIBLE", WS_VISIBLE},
    {"WS_CAPTION", WS_CAPTION},
    {"DS_MODALFRAME", DS_MODALFRAME},
    {"DS_SETFOREGROUND", DS_SETFOREGROUND},
    {"DS_SETFONT", DS_SETFONT},
    {"SS_CENTERIMAGE", SS_CENTERIMAGE},
}};

// Splits one statement into words; a quoted text is one word (without its quotes).
class Statement_Reader {
public:
    explicit Statement_Reader(std::string_view line) : m_rest(line) {}

    bool at_end() {
        skip_blanks();
        return m_rest.empty();
    }

    std::optional<std::string_view> word() {
        skip_blanks();
        if (m_rest.empty() || m_rest.front() == '"')
            return std::nullopt;
        std::size_t end = 0;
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
        for (std::size_t i = 1; i < m_rest.size(); ++i) {
            char c = m_rest[i];
            if (c == '"') {
                m_rest.remove_prefix(i + 1);
                return win::from_utf8(text);
            }
            if (c == '\\' && i + 1 < m_rest.size())
                c = m_rest[++i];
            text += c;
        }
        return std::nullopt;
    }

private:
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

// Reads x, y, width and height.
bool read_rectangle(Statement_Reader& reader, int& x, int& y, int& width, int& height) {
    auto rx = reader.number(), ry = reader.number(), rw = reader.number(), rh = reader.number();
    if (!rx || !ry || !rw || !rh)
        return false;
    x = *rx, y = *ry, width = *rw, height = *rh;
    return true;
}

bool read_statement(std::string_view keyword, Statement_Reader& reader, win::detail::Dialog_Template& dialog,
                    bool& sized) {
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
        while (!reader.at_end()) {
            auto name = reader.word();
            auto flag = name ? style_flag(*name) : std::nullopt;
            if (!flag)
                return false;
            dialog.style |= *flag;
        }
    } else if (keyword == "ltext") {
        win::detail::Dialog_Text_Control text{};
        auto id = reader.number();
        if (!id || !read_rectangle(reader, text.x, text.y, text.width, text.height))
            return false;
        auto content = reader.quoted();
        if (!content)
            return false;
        text.id = *id, text.text = std::move(*content), text.style = SS_LEFT;
        while (!reader.at_end()) {
            auto name = reader.word();
            auto flag = name ? style_flag(*name) : std::nullopt;
            if (!flag)
                return false;
            text.style |= *flag;
        }
        dialog.texts.push_back(std::move(text));
    } else if (keyword == "bitmap") {
        win::detail::Dialog_Bitmap_Control bitmap{};
        auto id = reader.number(), bitmap_id = reader.number();
        if (!id || !bitmap_id || *bitmap_id <= 0 ||
            !read_rectangle(reader, bitmap.x, bitmap.y, bitmap.width, bitmap.height))
            return false;
        bitmap.id = *id, bitmap.bitmap_id = static_cast<UINT>(*bitmap_id);
        dialog.bitmaps.push_back(bitmap);
    } else {
        return false;
    }
    return reader.at_end();
}

}  // namespace

namespace win::detail {

std::optional<Dialog_Template> parse_dialog_template(std::string_view text) {
    Dialog_Template dialog;
    bool sized = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        Statement_Reader reader(line);
        if (reader.at_end())
            continue;
        auto keyword = reader.word();
        if (keyword && keyword->front() == '#')
            continue;
        if (!keyword || !read_statement(*keyword, reader, dialog, sized))
            return std::nullopt;
    }
    if (!sized)
        return std::nullopt;
    return dialog;
}

}  // namespace win::detail
