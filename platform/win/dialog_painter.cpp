// A picture of a dialog as it stands, drawn with the GDI of this layer in the classic look.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/window_registry.h"

namespace {

using win::detail::find_window;
using win::detail::same_class;

// The picture is the client area surrounded by a BORDER-wide frame, with a caption bar of this
// height above the client area.
constexpr int CAPTION_HEIGHT = 18;
constexpr int BORDER = 3;
constexpr COLORREF CAPTION_COLOR = 0x800000;  // the classic active caption
constexpr COLORREF CAPTION_TEXT = 0xFFFFFF;
constexpr int BOX_SIDE = 13;                  // check boxes and radio buttons
constexpr int THUMB_WIDTH = 10;
constexpr int THUMB_HEIGHT = 18;
constexpr int CHANNEL_HEIGHT = 4;

// Wraps a device context it does not own; draw_dialog creates and deletes that context. Each fill
// and frame makes its own brush and deletes it before returning.
class Painter {
public:
    explicit Painter(HDC dc) : m_dc(dc) {}

    void fill(const RECT& rect, COLORREF color) {
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(m_dc, &rect, brush);
        DeleteObject(brush);
    }
    void frame(const RECT& rect, COLORREF color) {
        HBRUSH brush = CreateSolidBrush(color);
        FrameRect(m_dc, &rect, brush);
        DeleteObject(brush);
    }
    void pixel(int x, int y, COLORREF color) { SetPixel(m_dc, x, y, color); }
    // A 3D edge: `light` on the top and left, `dark` on the bottom and right.
    void edge(const RECT& rect, COLORREF light, COLORREF dark) {
        // The dark strips are drawn after the light ones, so the bottom-left and top-right corner
        // pixels end up dark.
        fill(RECT{rect.left, rect.top, rect.right, rect.top + 1}, light);
        fill(RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, light);
        fill(RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, dark);
        fill(RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, dark);
    }
    // Two nested one-pixel edges, so the border takes two pixels on each side of the rectangle;
    // raised swaps the colours to look lifted.
    void sunken(const RECT& rect) {
        edge(rect, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        edge(RECT{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, GetSysColor(COLOR_3DDKSHADOW),
             GetSysColor(COLOR_BTNFACE));
    }
    void raised(const RECT& rect) {
        edge(rect, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        edge(RECT{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, GetSysColor(COLOR_BTNFACE),
             GetSysColor(COLOR_BTNSHADOW));
    }
    // One line of text, transparent, clipped to `clip`.
    void text(int x, int y, const std::wstring& line, COLORREF color, const RECT& clip) {
        // A transparent background lets text sit on whatever was filled beneath it; ETO_CLIPPED
        // keeps it inside `clip`.
        SetBkMode(m_dc, TRANSPARENT);
        SetTextColor(m_dc, color);
        ExtTextOutW(m_dc, x, y, ETO_CLIPPED, &clip, line.c_str(), static_cast<UINT>(line.size()), nullptr);
    }
    HDC dc() const { return m_dc; }

private:
    HDC m_dc;
};

// Splits at line feeds and drops every carriage return and every '&', so "A&b\r\nc" gives "Ab" and
// "c"; there is always at least one line, and an empty text gives one empty line.
std::vector<std::wstring> lines_of(const std::wstring& text) {
    std::vector<std::wstring> lines(1);
    for (wchar_t c : text) {
        if (c == L'\n')
            lines.emplace_back();
        else if (c != L'\r' && c != L'&')
            lines.back() += c;
    }
    return lines;
}

// The lines of a text vertically centred in `rect` (or from its top), starting at `x`.
void draw_lines(Painter& painter, int x, const RECT& rect, const std::wstring& text, COLORREF color, bool centred) {
    const auto lines = lines_of(text);
    const int height = static_cast<int>(lines.size()) * win::FONT_CELL_HEIGHT;
    // A block taller than the rectangle gets a negative offset and starts above its top; the clip
    // in Painter::text cuts off what falls outside.
    int y = centred ? rect.top + (rect.bottom - rect.top - height) / 2 : rect.top;
    for (const std::wstring& line : lines) {
        painter.text(x, y, line, color, rect);
        y += win::FONT_CELL_HEIGHT;
    }
}

COLORREF text_color(bool enabled) { return GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT); }

// Where a control lies in the picture, in pixels.
RECT placement(HWND dialog, const win::Window_State& control, POINT origin) {
    // Controls in dialog units are mapped to pixels first, then shifted by the origin that skips
    // the frame and caption.
    RECT rect{control.x, control.y, control.x + control.width, control.y + control.height};
    if (control.in_dialog_units)
        MapDialogRect(dialog, &rect);
    rect.left += origin.x, rect.right += origin.x, rect.top += origin.y, rect.bottom += origin.y;
    return rect;
}

void draw_static(Painter& painter, const win::Window_State& control, const RECT& rect, bool enabled) {
    // A sunken static gets a single edge and its text moves two pixels right to clear it.
    if (control.style & SS_SUNKEN)
        painter.edge(rect, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    const bool centred = (control.style & SS_CENTERIMAGE) != 0;
    draw_lines(painter, rect.left + ((control.style & SS_SUNKEN) ? 2 : 0), rect, control.text, text_color(enabled),
               centred);
}

void draw_group_box(Painter& painter, const win::Window_State& control, const RECT& rect, bool enabled) {
    // The frame starts half a text line down so the label sits across its top line; the second
    // frame, one pixel right and down, gives an etched look.
    const int line = rect.top + win::FONT_CELL_HEIGHT / 2;
    const RECT box{rect.left, line, rect.right, rect.bottom};
    painter.frame(box, GetSysColor(COLOR_BTNSHADOW));
    painter.frame(RECT{box.left + 1, box.top + 1, box.right + 1, box.bottom + 1}, GetSysColor(COLOR_BTNHIGHLIGHT));
    if (control.text.empty())
        return;
    const int width = static_cast<int>(control.text.size()) * win::FONT_CELL_WIDTH;
    // The label's background runs from 6 pixels in to 10 pixels past the text width, capped at the
    // control's right side; filling it wipes the frame line under the text, which starts 8 pixels
    // in.
    const RECT label{rect.left + 6, rect.top, std::min<LONG>(rect.left + 10 + width, rect.right), rect.top + win::FONT_CELL_HEIGHT};
    painter.fill(label, GetSysColor(COLOR_BTNFACE));
    painter.text(rect.left + 8, rect.top, control.text, text_color(enabled), label);
}

void draw_push_button(Painter& painter, const win::Window_State& control, const RECT& rect, bool enabled) {
    RECT face = rect;
    // A default push button gets a one-pixel black frame and its face shrinks by one pixel on each
    // side inside it.
    if ((control.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
        painter.frame(face, 0x000000);
        face = RECT{face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
    }
    painter.fill(face, GetSysColor(COLOR_BTNFACE));
    painter.raised(face);
    const auto lines = lines_of(control.text);
    // Centring uses only the first line's width (characters times the fixed cell width), so every
    // line of a multi-line label starts at that same x.
    const int width = static_cast<int>(lines.front().size()) * win::FONT_CELL_WIDTH;
    const int x = face.left + (face.right - face.left - width) / 2;
    draw_lines(painter, x, face, control.text, enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT), true);
}

void draw_check_mark(Painter& painter, const RECT& box, COLORREF color) {
    // A tick: down from (3, 5) to (5, 7), then up to (9, 3), three pixels thick.
    const int x0 = box.left + 3, y0 = box.top + 5;
    for (int i = 0; i < 7; ++i) {
        const int x = x0 + i;
        const int y = i <= 2 ? y0 + i : y0 + 4 - i;
        for (int t = 0; t < 3; ++t)
            painter.pixel(x, y + t, color);
    }
}

void draw_check_box(Painter& painter, const win::Window_State& control, const RECT& rect, bool enabled) {
    // The box is centred vertically in the control and sits at its left edge.
    const int top = rect.top + (rect.bottom - rect.top - BOX_SIDE) / 2;
    const RECT box{rect.left, top, rect.left + BOX_SIDE, top + BOX_SIDE};
    painter.fill(box, GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    painter.sunken(box);
    // Only BST_CHECKED draws a tick; an indeterminate box looks the same as an unchecked one.
    if (control.check == BST_CHECKED)
        draw_check_mark(painter, box, text_color(enabled));
    const RECT label{rect.left + BOX_SIDE + 4, rect.top, rect.right, rect.bottom};
    draw_lines(painter, label.left, label, control.text, text_color(enabled), true);
}

void draw_radio_button(Painter& painter, const win::Window_State& control, const RECT& rect, bool enabled) {
    const int top = rect.top + (rect.bottom - rect.top - BOX_SIDE) / 2;
    // Each pixel is measured from its centre to the circle's centre: with BOX_SIDE 13 the face
    // reaches 5 pixels, a shadow ring runs out to 6.5, and a checked button gets a dot within 2.5.
    // Pixels farther out are left untouched.
    const double centre_x = rect.left + BOX_SIDE / 2.0, centre_y = top + BOX_SIDE / 2.0;
    for (int y = top; y < top + BOX_SIDE; ++y)
        for (int x = rect.left; x < rect.left + BOX_SIDE; ++x) {
            const double distance = std::hypot(x + 0.5 - centre_x, y + 0.5 - centre_y);
            if (distance <= BOX_SIDE / 2.0 - 1.5)
                painter.pixel(x, y, distance <= 2.5 && control.check == BST_CHECKED ? text_color(enabled)
                                                                                   : GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
            else if (distance <= BOX_SIDE / 2.0)
                painter.pixel(x, y, GetSysColor(COLOR_BTNSHADOW));
        }
    const RECT label{rect.left + BOX_SIDE + 4, rect.top, rect.right, rect.bottom};
    draw_lines(painter, label.left, label, control.text, text_color(enabled), true);
}

void draw_drop_button(Painter& painter, const RECT& field) {
    // The button is ARROW_BUTTON_WIDTH wide and inset two pixels from the field's right, top and
    // bottom so it sits inside the sunken border.
    const RECT button{field.right - 2 - win::detail::ARROW_BUTTON_WIDTH, field.top + 2, field.right - 2, field.bottom - 2};
    painter.fill(button, GetSysColor(COLOR_BTNFACE));
    painter.raised(button);
    const int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2 - 1;
    // Four rows of 7, 5, 3 and 1 pixels, narrowing downward, draw the arrow.
    for (int row = 0; row < 4; ++row)
        for (int x = cx - 3 + row; x <= cx + 3 - row; ++x)
            painter.pixel(x, cy + row, 0x000000);
}

void draw_combo_box(Painter& painter, HWND dialog, const Win_Window& combo, const RECT& rect, bool enabled) {
    const win::Window_State& control = combo.state;
    // Only the closed field is drawn: its height is the item height plus 6, whatever the control's
    // own height.
    const RECT field{rect.left, rect.top, rect.right, rect.top + control.item_height + 6};
    painter.fill(field, GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    painter.sunken(field);
    const RECT item{field.left + 3, field.top + 3, field.right - 3 - win::detail::ARROW_BUTTON_WIDTH, field.bottom - 3};
    // The owner draws into this picture's DC through WM_DRAWITEM sent to the dialog; with no
    // selection itemID becomes UINT(-1) and itemData stays 0.
    if (win::detail::is_owner_drawn_combo_box(combo)) {
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_COMBOBOX;
        draw.CtlID = static_cast<UINT>(control.control_id);
        draw.itemID = static_cast<UINT>(control.selection);
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = ODS_COMBOBOXEDIT | (enabled ? 0u : ODS_DISABLED);
        draw.hwndItem = control.handle;
        draw.hDC = painter.dc();
        draw.rcItem = item;
        if (control.selection >= 0)
            draw.itemData = static_cast<ULONG_PTR>(control.rows[static_cast<std::size_t>(control.selection)].data);
        SendMessageW(dialog, WM_DRAWITEM, static_cast<WPARAM>(control.control_id), reinterpret_cast<LPARAM>(&draw));
    } else {
        // Without owner drawing, the selected row's text is shown, or the field's own text when
        // nothing is selected.
        const std::wstring shown =
            control.selection >= 0 ? control.rows[static_cast<std::size_t>(control.selection)].text : control.text;
        draw_lines(painter, item.left + 1, item, shown, text_color(enabled), true);
    }
    draw_drop_button(painter, field);
}

void draw_edit(Painter& painter, const win::Window_State& control, const RECT& rect, bool enabled) {
    painter.fill(rect, GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    painter.sunken(rect);
    const RECT inside{rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2};
    draw_lines(painter, inside.left + 1, inside, control.text, text_color(enabled), true);
}

int position_x(const win::Window_State& control, const RECT& channel, int position) {
    // Maps a position linearly onto the channel using 64-bit arithmetic; an empty or inverted
    // range puts everything at the left end. Range 0..100 on a channel from 10 to 210 puts
    // position 25 at 10 + 25 * 200 / 100 = 60.
    const long long span = static_cast<long long>(control.range_max) - control.range_min;
    if (span <= 0)
        return channel.left;
    return static_cast<int>(channel.left + (static_cast<long long>(position) - control.range_min) *
                                               (channel.right - channel.left) / span);
}

void draw_trackbar(Painter& painter, const win::Window_State& control, const RECT& rect, bool enabled) {
    // The channel is inset half a thumb plus two pixels from each side, so the thumb at either end
    // stays inside the control.
    const RECT channel{rect.left + THUMB_WIDTH / 2 + 2, rect.top + 8, rect.right - THUMB_WIDTH / 2 - 2,
                       rect.top + 8 + CHANNEL_HEIGHT};
    painter.fill(channel, GetSysColor(COLOR_WINDOW));
    painter.sunken(channel);
    // Ticks below the thumb: every tick-frequency step with automatic ticks, else the ends.
    const int tick_top = rect.top + 8 + THUMB_HEIGHT / 2 + 4;
    auto tick = [&](int position) {
        const int x = position_x(control, channel, position);
        painter.fill(RECT{x, tick_top, x + 1, tick_top + 3}, 0x000000);
    };
    tick(control.range_min);
    tick(control.range_max);
    // Steps are floored and capped at 1000: range 0..10 with frequency 3 gives ticks at 3, 6 and
    // 9, besides the ticks at 0 and 10 drawn above.
    if ((control.style & TBS_AUTOTICKS) && control.tick_frequency > 0 && control.range_max > control.range_min) {
        const long long steps = (static_cast<long long>(control.range_max) - control.range_min) / control.tick_frequency;
        for (long long step = 1; step <= std::min<long long>(steps, 1000); ++step)
            tick(static_cast<int>(control.range_min + step * control.tick_frequency));
    }
    // The position is clamped into the range; using max(min, max) as the upper bound keeps
    // std::clamp's lower bound no greater than its upper one when the range is inverted.
    const int x = position_x(control, channel, std::clamp(control.position, control.range_min, std::max(control.range_min, control.range_max)));
    const RECT thumb{x - THUMB_WIDTH / 2, rect.top + 1, x + THUMB_WIDTH / 2, rect.top + 1 + THUMB_HEIGHT};
    painter.fill(thumb, enabled ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_BTNSHADOW));
    painter.raised(thumb);
}

void draw_progress_bar(Painter& painter, const win::Window_State& control, const RECT& rect) {
    // The filled part is clamped to the range and drawn two pixels inside the border: range
    // 0..200, position 50 and a 104-pixel bar give a fill 50 * 100 / 200 = 50 pixels wide.
    painter.fill(rect, GetSysColor(COLOR_BTNFACE));
    painter.sunken(rect);
    const long long span = static_cast<long long>(control.range_max) - control.range_min;
    if (span <= 0)
        return;
    const long long done = std::clamp<long long>(static_cast<long long>(control.position) - control.range_min, 0, span);
    const int right = static_cast<int>(rect.left + 2 + done * (rect.right - rect.left - 4) / span);
    painter.fill(RECT{rect.left + 2, rect.top + 2, right, rect.bottom - 2}, GetSysColor(COLOR_HIGHLIGHT));
}

// Hidden controls are skipped, and classes with no drawing below leave no mark; any button kind
// not named below is drawn as a push button.
void draw_control(Painter& painter, HWND dialog, const Win_Window& window, POINT origin) {
    const win::Window_State& control = window.state;
    if (!control.visible)
        return;
    const RECT rect = placement(dialog, control, origin);
    const bool enabled = IsWindowEnabled(control.handle) != FALSE;
    if (same_class(control.class_name, WC_STATICW)) {
        draw_static(painter, control, rect, enabled);
    } else if (same_class(control.class_name, WC_BUTTONW)) {
        switch (control.style & BS_TYPEMASK) {
        case BS_GROUPBOX: draw_group_box(painter, control, rect, enabled); break;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: draw_check_box(painter, control, rect, enabled); break;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: draw_radio_button(painter, control, rect, enabled); break;
        default: draw_push_button(painter, control, rect, enabled); break;
        }
    } else if (same_class(control.class_name, WC_COMBOBOXW)) {
        draw_combo_box(painter, dialog, window, rect, enabled);
    } else if (same_class(control.class_name, WC_EDITW)) {
        draw_edit(painter, control, rect, enabled);
    } else if (same_class(control.class_name, TRACKBAR_CLASSW)) {
        draw_trackbar(painter, control, rect, enabled);
    } else if (same_class(control.class_name, PROGRESS_CLASSW)) {
        draw_progress_bar(painter, control, rect);
    }
}

// Bitmap places are always in dialog units and are drawn only as outlined rectangles.
void draw_bitmap_places(Painter& painter, HWND dialog, const win::Window_State& state, POINT origin) {
    for (const win::Dialog_Bitmap& bitmap : state.bitmaps) {
        RECT rect{bitmap.x, bitmap.y, bitmap.x + bitmap.width, bitmap.y + bitmap.height};
        MapDialogRect(dialog, &rect);
        rect.left += origin.x, rect.right += origin.x, rect.top += origin.y, rect.bottom += origin.y;
        painter.frame(rect, GetSysColor(COLOR_BTNSHADOW));
    }
}

}  // namespace

namespace win {

Bitmap_Pixels draw_dialog(HWND dialog) {
    // The lock is held for the whole picture so windows cannot change between lookups; being
    // recursive, it can be taken again on this thread while WM_DRAWITEM handlers run.
    std::lock_guard<std::recursive_mutex> guard(detail::window_lock());
    Win_Window* window = find_window(dialog);
    // A handle that is no window or no dialog gives an empty picture.
    if (!window || !detail::is_dialog(*window))
        return {};
    RECT client{};
    GetClientRect(dialog, &client);
    // A client area of 200 by 100 gives a 206 by 124 picture: a 3-pixel border on each side plus
    // the 18-pixel caption.
    const int width = client.right + 2 * BORDER, height = client.bottom + CAPTION_HEIGHT + 2 * BORDER;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    {
        Painter painter(dc);
        painter.fill(RECT{0, 0, width, height}, GetSysColor(COLOR_BTNFACE));
        painter.raised(RECT{0, 0, width, height});
        painter.fill(RECT{BORDER, BORDER, width - BORDER, BORDER + CAPTION_HEIGHT}, CAPTION_COLOR);
        // The caption text is centred vertically in the caption bar and clipped to it.
        painter.text(BORDER + 4, BORDER + (CAPTION_HEIGHT - FONT_CELL_HEIGHT) / 2, window->state.text, CAPTION_TEXT,
                     RECT{BORDER, BORDER, width - BORDER, BORDER + CAPTION_HEIGHT});
        const POINT origin{BORDER, BORDER + CAPTION_HEIGHT};
        draw_bitmap_places(painter, dialog, window->state, origin);
        // Iterates over a copy of the child list, since a WM_DRAWITEM handler may change the
        // children; each handle is looked up again and gone ones are skipped.
        for (HWND child : std::vector<HWND>(window->state.children))
            if (Win_Window* control = find_window(child))
                draw_control(painter, dialog, *control, origin);
    }
    // Restores the DC's previous object so the bitmap is no longer selected when its pixels are
    // read and it is deleted.
    SelectObject(dc, previous);
    Bitmap_Pixels pixels = bitmap_pixels(bitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
}

}  // namespace win
