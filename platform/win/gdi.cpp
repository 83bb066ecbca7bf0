// Device contexts, bitmaps, brushes and palettes in memory.

#include "platform/win/gdi.h"

#include <algorithm>
#include <climits>
#include <map>
#include <mutex>
#include <utility>

#include "platform/win/bitmap_font.h"

// Emulates a subset of the Windows drawing API in memory, where each device context, bitmap,
// brush, palette and font is an object whose address serves as its handle. A single lazily created
// state holds a recursive lock and a map from address to kind, and each entry point looks a handle
// up there before casting it, so a stale or wrong-kind handle fails instead of being dereferenced.
// Drawing calls resolve a COLORREF against the context's palette and write it into the selected
// bitmap's pixel vector, which is allocated on first pixel access. Selection counts and a bitmap's
// selected_into link make DeleteObject refuse objects a context still uses, while stock objects
// live inside the state and are never freed.
struct Win_Bitmap {
    int width = 0, height = 0;
    // Made on the first read or write of a pixel: a window's device context that nothing
    // draws into (a painting that only asks its parent) costs no picture.
    std::vector<COLORREF> pixels;
    // Colour every pixel gets when the vector is first allocated: button face for GetDC's picture,
    // black for CreateCompatibleBitmap and for a context's default bitmap.
    COLORREF fill = 0;
    // The context this bitmap is selected into, or null; while set, SelectObject refuses it for
    // any other context and DeleteObject refuses to free it.
    HDC selected_into = nullptr;
    bool owned_by_dc = false;  // the default bitmap of a memory device context
};

struct Win_Brush {
    COLORREF color = 0;
    // Set only for the NULL_BRUSH stock brush; FillRect and FrameRect then succeed without
    // drawing.
    bool hollow = false;
    bool stock = false;
    // How many contexts currently hold this brush; DeleteObject refuses a non-stock brush while it
    // is above zero.
    int selections = 0;
};

struct Win_Palette {
    std::vector<PALETTEENTRY> entries;
    bool stock = false;
    int selections = 0;
};

// Carries only a selection count: text is always drawn from the built-in bitmap font, whichever
// font is selected.
struct Win_Font {
    int selections = 0;
};

struct Win_DC {
    Win_Bitmap* bitmap = nullptr;
    // The context's own 1x1 bitmap, freed with the context even while another bitmap is selected.
    Win_Bitmap* default_bitmap = nullptr;
    bool owns_bitmap = false;  // GetDC's picture of a window
    // Non-null only for contexts from GetDC, which must go back through ReleaseDC rather than
    // DeleteDC.
    HWND window = nullptr;
    Win_Brush* brush = nullptr;
    Win_Font* font = nullptr;
    Win_Palette* palette = nullptr;
    // New contexts draw black text on an opaque white background.
    COLORREF text_color = 0x000000;
    COLORREF background_color = 0xFFFFFF;
    int background_mode = OPAQUE;
};

namespace {

// Stored per handle in the registry so that, for example, a brush handle passed where a bitmap is
// expected is rejected.
enum class Kind { dc, bitmap, brush, palette, font };

// The classic scheme's colours, by system colour index.
constexpr COLORREF SYSTEM_COLORS[] = {
    0xC0C0C0,  // 0 scroll bar
    0x808000,  // 1 desktop
    0x800000,  // 2 active caption
    0x808080,  // 3 inactive caption
    0xC0C0C0,  // 4 menu
    0xFFFFFF,  // 5 window
    0x000000,  // 6 window frame
    0x000000,  // 7 menu text
    0x000000,  // 8 window text
    0xFFFFFF,  // 9 caption text
    0xC0C0C0,  // 10 active border
    0xC0C0C0,  // 11 inactive border
    0x808080,  // 12 application workspace
    0x800000,  // 13 highlight
    0xFFFFFF,  // 14 highlight text
    0xC0C0C0,  // 15 button face
    0x808080,  // 16 button shadow
    0x808080,  // 17 grey text
    0x000000,  // 18 button text
    0xC0C0C0,  // 19 inactive caption text
    0xFFFFFF,  // 20 button highlight
    0x000000,  // 21 3D dark shadow
    0xC0C0C0,  // 22 3D light
    0x000000,  // 23 tooltip text
    0xE1FFFF,  // 24 tooltip background
};
constexpr int SYSTEM_COLOR_COUNT = static_cast<int>(std::size(SYSTEM_COLORS));

// The system's 20 static colours: the first ten and the last ten entries of a display
// palette, and the default palette.
constexpr PALETTEENTRY STATIC_COLORS[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
    {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};
constexpr int DISPLAY_PALETTE_SIZE = 256;
// The largest bitmap made, as a display driver would refuse a larger one.
constexpr int MAX_BITMAP_SIDE = 32768;
// Caps total pixels at 67,108,864, so 8192x8192 is allowed exactly, while 32768x32768 passes the
// side check but fails this one.
constexpr long long MAX_BITMAP_PIXELS = 1LL << 26;

// Multiplies in long long so a product such as 32768 * 32768 cannot overflow int; zero sides are
// allowed and give an empty bitmap.
bool bitmap_size_allowed(int width, int height) {
    return width >= 0 && height >= 0 && width <= MAX_BITMAP_SIDE && height <= MAX_BITMAP_SIDE &&
           static_cast<long long>(width) * height <= MAX_BITMAP_PIXELS;
}

struct Gdi_State {
    std::recursive_mutex lock;
    std::map<const void*, Kind> objects;  // every live object, stock ones included
    // Switches the emulated display between 8-bit palette mode and true colour, changing how
    // resolve treats palette-relative colours and what GetDeviceCaps reports.
    bool display_has_palette = false;
    // Indexed by stock object number from WHITE_BRUSH to NULL_BRUSH, the order the constructor
    // fills them in.
    Win_Brush stock_brushes[6];
    Win_Brush system_brushes[SYSTEM_COLOR_COUNT];
    Win_Palette default_palette;
    Win_Font stock_font;

    Gdi_State() {
        // The last colour belongs to the hollow NULL_BRUSH and is never drawn.
        const COLORREF stock_colors[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000, 0};
        for (int i = 0; i < 6; ++i) {
            stock_brushes[i] = {stock_colors[i], i == NULL_BRUSH, true, 0};
            objects[&stock_brushes[i]] = Kind::brush;
        }
        for (int i = 0; i < SYSTEM_COLOR_COUNT; ++i) {
            system_brushes[i] = {SYSTEM_COLORS[i], false, true, 0};
            objects[&system_brushes[i]] = Kind::brush;
        }
        default_palette.entries.assign(std::begin(STATIC_COLORS), std::end(STATIC_COLORS));
        default_palette.stock = true;
        objects[&default_palette] = Kind::palette;
        objects[&stock_font] = Kind::font;
    }
};

// Allocated once on first call and never deleted, so handles and the lock remain usable for calls
// made while static objects are being destroyed at exit.
Gdi_State& gdi() {
    static Gdi_State* instance = new Gdi_State;
    return *instance;
}

// Returns the handle as a T only when the registry lists it with exactly this kind, otherwise
// null; it reads the shared map, so callers hold the lock.
template <typename T>
T* object_of(const void* handle, Kind kind) {
    auto found = gdi().objects.find(handle);
    return found != gdi().objects.end() && found->second == kind ? static_cast<T*>(const_cast<void*>(handle)) : nullptr;
}

Win_DC* dc_of(HDC handle) { return object_of<Win_DC>(handle, Kind::dc); }

// Negative sizes are clamped to zero; no pixel memory is allocated here.
Win_Bitmap* new_bitmap(int width, int height, COLORREF fill, bool owned_by_dc) {
    auto* bitmap = new Win_Bitmap;
    bitmap->width = std::max(width, 0);
    bitmap->height = std::max(height, 0);
    bitmap->fill = fill;
    bitmap->owned_by_dc = owned_by_dc;
    gdi().objects[bitmap] = Kind::bitmap;
    return bitmap;
}

void delete_bitmap(Win_Bitmap* bitmap) {
    gdi().objects.erase(bitmap);
    delete bitmap;
}

// A context starts with its own 1x1 default bitmap (owned_by_dc, so DeleteObject refuses it), the
// white stock brush with its count raised, the stock font and the default palette.
Win_DC* new_dc() {
    auto* dc = new Win_DC;
    dc->default_bitmap = new_bitmap(1, 1, 0, true);
    dc->bitmap = dc->default_bitmap;
    dc->bitmap->selected_into = reinterpret_cast<HDC>(dc);
    dc->brush = &gdi().stock_brushes[WHITE_BRUSH];
    ++dc->brush->selections;
    dc->font = &gdi().stock_font;
    dc->palette = &gdi().default_palette;
    gdi().objects[dc] = Kind::dc;
    return dc;
}

// The palette entry nearest to a colour.
COLORREF nearest_entry(const Win_Palette& palette, COLORREF color) {
    // Starts from the colour itself so an empty palette returns its low 24 bits unchanged.
    COLORREF best = color & 0xFFFFFF;
    long best_distance = -1;
    for (const PALETTEENTRY& entry : palette.entries) {
        const long dr = static_cast<long>(entry.peRed) - GetRValue(color);
        const long dg = static_cast<long>(entry.peGreen) - GetGValue(color);
        const long db = static_cast<long>(entry.peBlue) - GetBValue(color);
        const long distance = dr * dr + dg * dg + db * db;
        // Strict less-than keeps the earlier entry on ties; for example RGB(130,0,0) matches
        // {128,0,0} in the default palette at distance 4 and draws as RGB(128,0,0).
        if (best_distance < 0 || distance < best_distance) {
            best_distance = distance;
            best = RGB(entry.peRed, entry.peGreen, entry.peBlue);
        }
    }
    return best;
}

// The true colour a COLORREF draws as in the device context.
COLORREF resolve(const Win_DC& dc, COLORREF color) {
    const Win_Palette& palette = dc.palette ? *dc.palette : gdi().default_palette;
    // The top byte selects the form: 0x01 takes the low 16 bits as a palette index, 0x02 asks for
    // the nearest palette entry, and anything else is a plain RGB whose top byte is dropped.
    switch (color >> 24) {
    case 0x01: {
        const std::size_t index = color & 0xFFFF;
        // An index past the palette's end draws black; with the default palette, index 9 gives
        // RGB(166,202,240).
        if (index >= palette.entries.size())
            return 0;
        const PALETTEENTRY& entry = palette.entries[index];
        return RGB(entry.peRed, entry.peGreen, entry.peBlue);
    }
    case 0x02:
        // Without a display palette, a palette-relative colour draws as its plain RGB.
        return gdi().display_has_palette ? nearest_entry(palette, color) : color & 0xFFFFFF;
    default:
        return color & 0xFFFFFF;
    }
}

// Allocates width * height pixels in size_t on first use, filled with the bitmap's fill colour; a
// zero-sized bitmap stays empty.
std::vector<COLORREF>& pixels_of(Win_Bitmap& bitmap) {
    if (bitmap.pixels.empty())
        bitmap.pixels.assign(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height), bitmap.fill);
    return bitmap.pixels;
}

// Writes one pixel when it lies inside the bitmap and the clip rectangle.
void put_pixel(Win_DC& dc, int x, int y, COLORREF color, const RECT* clip = nullptr) {
    Win_Bitmap* bitmap = dc.bitmap;
    if (!bitmap || x < 0 || y < 0 || x >= bitmap->width || y >= bitmap->height)
        return;
    // The clip rectangle is half-open: its right and bottom edges are outside.
    if (clip && (x < clip->left || x >= clip->right || y < clip->top || y >= clip->bottom))
        return;
    // Pixels are stored row by row, so (x, y) is at y * width + x.
    pixels_of(*bitmap)[static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap->width) + static_cast<std::size_t>(x)] =
        color;
}

// Returns a pointer to the stored pixel, or null outside the bitmap; like every pixel access, it
// allocates the pixel vector if needed.
COLORREF* pixel_at(Win_DC& dc, int x, int y) {
    Win_Bitmap* bitmap = dc.bitmap;
    if (!bitmap || x < 0 || y < 0 || x >= bitmap->width || y >= bitmap->height)
        return nullptr;
    return &pixels_of(*bitmap)[static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap->width) + static_cast<std::size_t>(x)];
}

void fill(Win_DC& dc, const RECT& rect, COLORREF color, const RECT* clip = nullptr) {
    const int width = dc.bitmap ? dc.bitmap->width : 0, height = dc.bitmap ? dc.bitmap->height : 0;
    // Clamps the rectangle to the bitmap before looping, so a huge rectangle costs no more than
    // the bitmap: {-5,-5,3,2} on a 10x10 bitmap touches x 0..2 and y 0..1, six pixels, each still
    // subject to clip.
    for (int y = std::max<LONG>(rect.top, 0); y < std::min<LONG>(rect.bottom, height); ++y)
        for (int x = std::max<LONG>(rect.left, 0); x < std::min<LONG>(rect.right, width); ++x)
            put_pixel(dc, x, y, color, clip);
}

// The brush behind a handle: a brush object, or a system colour given as (index + 1).
Win_Brush* brush_of(HBRUSH handle) {
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    // Small handle values are system colours plus one, as in (HBRUSH)(COLOR_BTNFACE + 1), which is
    // 16 and maps to system_brushes[15], button face.
    if (value >= 1 && value <= static_cast<std::uintptr_t>(SYSTEM_COLOR_COUNT))
        return &gdi().system_brushes[value - 1];
    return object_of<Win_Brush>(handle, Kind::brush);
}

// Unlinks the bitmap and drops the held objects' counts so DeleteObject can later free them.
void deselect_all(Win_DC& dc) {
    if (dc.bitmap)
        dc.bitmap->selected_into = nullptr;
    if (dc.brush)
        --dc.brush->selections;
    if (dc.palette)
        --dc.palette->selections;
    if (dc.font)
        --dc.font->selections;
}

void delete_dc(Win_DC* dc) {
    deselect_all(*dc);
    // A GetDC picture is freed with its context; a bitmap the caller selected is only unlinked
    // above and stays the caller's to delete.
    if (dc->owns_bitmap && dc->bitmap && dc->bitmap != dc->default_bitmap)
        delete_bitmap(dc->bitmap);
    delete_bitmap(dc->default_bitmap);
    gdi().objects.erase(dc);
    delete dc;
}

using Guard = std::lock_guard<std::recursive_mutex>;

}  // namespace

// Reads a constant table, so it takes no lock; an out-of-range index gives black.
DWORD GetSysColor(int index) {
    return index >= 0 && index < SYSTEM_COLOR_COUNT ? SYSTEM_COLORS[index] : 0;
}

HBRUSH GetSysColorBrush(int index) {
    Guard guard(gdi().lock);
    // The returned address is registered as a stock brush, so DeleteObject on it succeeds without
    // freeing anything.
    return index >= 0 && index < SYSTEM_COLOR_COUNT ? reinterpret_cast<HBRUSH>(&gdi().system_brushes[index]) : nullptr;
}

HDC CreateCompatibleDC(HDC like) {
    Guard guard(gdi().lock);
    // like is optional, but a non-null handle must be a live context; nothing is copied from it.
    if (like && !dc_of(like))
        return nullptr;
    return reinterpret_cast<HDC>(new_dc());
}

BOOL DeleteDC(HDC handle) {
    Guard guard(gdi().lock);
    Win_DC* dc = dc_of(handle);
    if (!dc || dc->window)
        return FALSE;  // a window's device context goes back with ReleaseDC
    delete_dc(dc);
    return TRUE;
}

HDC GetDC(HWND window) {
    RECT size{};
    // GetClientRect is called before taking the lock; a null window leaves the size zero and gives
    // a 0x0 picture.
    if ((window && !GetClientRect(window, &size)) || !bitmap_size_allowed(size.right, size.bottom))
        return nullptr;
    Guard guard(gdi().lock);
    Win_DC* dc = new_dc();
    Win_Bitmap* picture = new_bitmap(size.right, size.bottom, GetSysColor(COLOR_BTNFACE), true);
    // The default bitmap is unlinked but kept as default_bitmap, so delete_dc frees both.
    dc->bitmap->selected_into = nullptr;
    dc->bitmap = picture;
    picture->selected_into = reinterpret_cast<HDC>(dc);
    dc->owns_bitmap = true;
    // Without a window the context's own address is stored, keeping window non-null so DeleteDC
    // refuses it and ReleaseDC accepts it.
    dc->window = window ? window : reinterpret_cast<HWND>(dc);
    return reinterpret_cast<HDC>(dc);
}

// The window argument is ignored; only contexts from GetDC are accepted.
int ReleaseDC(HWND, HDC handle) {
    Guard guard(gdi().lock);
    Win_DC* dc = dc_of(handle);
    if (!dc || !dc->window)
        return 0;
    delete_dc(dc);
    return 1;
}

HBITMAP CreateCompatibleBitmap(HDC like, int width, int height) {
    Guard guard(gdi().lock);
    if ((like && !dc_of(like)) || !bitmap_size_allowed(width, height))
        return nullptr;
    // The new bitmap is black, unselected and not owned by any context, so the caller frees it
    // with DeleteObject once it is deselected.
    return reinterpret_cast<HBITMAP>(new_bitmap(width, height, 0x000000, false));
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
    Guard guard(gdi().lock);
    Win_DC* dc = dc_of(handle);
    auto found = gdi().objects.find(object);
    if (!dc || found == gdi().objects.end())
        return nullptr;
    switch (found->second) {
    case Kind::bitmap: {
        auto* bitmap = static_cast<Win_Bitmap*>(object);
        // A bitmap can be selected into one context at a time; selecting it again into the same
        // context is allowed.
        if (bitmap->selected_into && bitmap->selected_into != handle)
            return nullptr;
        Win_Bitmap* previous = dc->bitmap;
        // Unlinking the previous bitmap lets the caller delete it or select it elsewhere;
        // returning it lets the caller restore it later.
        previous->selected_into = nullptr;
        dc->bitmap = bitmap;
        bitmap->selected_into = handle;
        return previous;
    }
    case Kind::brush: {
        auto* brush = static_cast<Win_Brush*>(object);
        Win_Brush* previous = dc->brush;
        // Counts move from the old object to the new one, so selecting the same brush again leaves
        // its count unchanged.
        --previous->selections;
        ++brush->selections;
        dc->brush = brush;
        return previous;
    }
    case Kind::font: {
        auto* font = static_cast<Win_Font*>(object);
        Win_Font* previous = dc->font;
        --previous->selections;
        ++font->selections;
        dc->font = font;
        return previous;
    }
    default:
        return nullptr;  // palettes go through SelectPalette
    }
}

BOOL DeleteObject(HGDIOBJ object) {
    Guard guard(gdi().lock);
    auto found = gdi().objects.find(object);
    if (found == gdi().objects.end())
        return FALSE;
    // Stock brushes and palettes report success without being freed, and fonts always do because
    // the stock font is the only one registered.
    switch (found->second) {
    case Kind::bitmap: {
        auto* bitmap = static_cast<Win_Bitmap*>(object);
        // Refuses a bitmap still selected into a context and any context's own default or GetDC
        // bitmap.
        if (bitmap->selected_into || bitmap->owned_by_dc)
            return FALSE;
        delete_bitmap(bitmap);
        return TRUE;
    }
    case Kind::brush: {
        auto* brush = static_cast<Win_Brush*>(object);
        if (brush->stock)
            return TRUE;
        if (brush->selections > 0)
            return FALSE;
        gdi().objects.erase(found);
        delete brush;
        return TRUE;
    }
    case Kind::palette: {
        auto* palette = static_cast<Win_Palette*>(object);
        if (palette->stock)
            return TRUE;
        if (palette->selections > 0)
            return FALSE;
        gdi().objects.erase(found);
        delete palette;
        return TRUE;
    }
    case Kind::font:
        return TRUE;
    default:
        return FALSE;  // device contexts go with DeleteDC
    }
}

HGDIOBJ GetStockObject(int which) {
    Guard guard(gdi().lock);
    // Indexes the array with which itself, matching the constructor's order because WHITE_BRUSH is
    // 0 and NULL_BRUSH is 5.
    if (which >= WHITE_BRUSH && which <= NULL_BRUSH)
        return &gdi().stock_brushes[which];
    if (which == DEFAULT_PALETTE)
        return &gdi().default_palette;
    if (which == SYSTEM_FONT || which == DEFAULT_GUI_FONT)
        return &gdi().stock_font;
    return nullptr;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    Guard guard(gdi().lock);
    // The colour is stored as given and resolved against the drawing context's palette each time
    // the brush is used.
    auto* brush = new Win_Brush{color, false, false, 0};
    gdi().objects[brush] = Kind::brush;
    return reinterpret_cast<HBRUSH>(brush);
}

COLORREF SetTextColor(HDC handle, COLORREF color) {
    Guard guard(gdi().lock);
    Win_DC* dc = dc_of(handle);
    // Returns the previous colour, or CLR_INVALID for a handle that is not a context.
    return dc ? std::exchange(dc->text_color, color) : CLR_INVALID;
}

COLORREF GetTextColor(HDC handle) {
    Guard guard(gdi().lock);
    Win_DC* dc = dc_of(handle);
    return dc ? dc->text_color : CLR_INVALID;
}

COLORREF SetBkColor(HDC handle, COLORREF color) {
    Guard guard(gdi().lock);
    Win_DC* dc = dc_of(handle);
    return dc ? std::exchange(dc->background_color, color) : CLR_INVALID;
}

COLORREF GetBkColor(HDC handle) {
    Guard guard(gdi().lock);
    Win_DC* dc = dc_of(handle);
    return dc ? dc->background_color : CLR_INVALID;
}

int SetBkMode(HDC handle, int mode) {
    Guard guard(gdi().lock);
    Win_DC* dc = dc_of(handle);
    // Any mode other than TRANSPARENT or OPAQUE returns 0 and leaves the mode unchanged.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    return std::exchange(dc->background_mode, mode);
}

int GetBkMode(HDC handle) {
    Guard guard(gdi().lock);
    Win_DC* dc = dc_of(handle);
    return dc ? dc->background_mode : 0;
}

BOOL GetTextExtentPoint32W(HDC handle, LPCWSTR text, int count, SIZE* size) {
    Guard guard(gdi().lock);
    // Every character is one fixed-width cell; the division check keeps count * FONT_CELL_WIDTH
    // from overflowing int.
    if (!dc_of(handle) || !size || count < 0 || (count > 0 && !text) || count > INT_MAX / win::FONT_CELL_WIDTH)
        return FALSE;
    size->cx = count * win::FONT_CELL_WIDTH;
    size->cy = win::FONT_CELL_HEIGHT;
    return TRUE;
}

// Paints in order: the ETO_OPAQUE rectangle, then for each character its cell background when the
// mode is OPAQUE, then its glyph pixels; with ETO_CLIPPED, cells and glyphs are limited to rect,
// and the spacing array is ignored.
BOOL ExtTextOutW(HDC handle, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const int*) {
    Guard guard(gdi().lock);
    Win_DC* dc = dc_of(handle);
    if (!dc || (count > 0 && !text))
        return FALSE;
    // Both colours are resolved once, before any character is drawn.
    const COLORREF background = resolve(*dc, dc->background_color);
    const COLORREF foreground = resolve(*dc, dc->text_color);
    if ((options & ETO_OPAQUE) && rect)
        fill(*dc, *rect, background);
    const RECT* clip = (options & ETO_CLIPPED) ? rect : nullptr;
    for (UINT i = 0; i < count; ++i) {
        // Character i starts at x + i * FONT_CELL_WIDTH, and its glyph sits GLYPH_LEFT and
        // GLYPH_TOP inside the cell.
        const int left = x + static_cast<int>(i) * win::FONT_CELL_WIDTH;
        if (dc->background_mode == OPAQUE)
            fill(*dc, RECT{left, y, left + win::FONT_CELL_WIDTH, y + win::FONT_CELL_HEIGHT}, background, clip);
        for (int row = 0; row < win::detail::GLYPH_HEIGHT; ++row)
            for (int column = 0; column < win::detail::GLYPH_WIDTH; ++column)
                if (win::detail::glyph_pixel(text[i], column, row))
                    put_pixel(*dc, left + win::detail::GLYPH_LEFT + column, y + win::detail::GLYPH_TOP + row, foreground,
                              clip);
    }
    return TRUE;
}

BOOL TextOutW(HDC handle, int x, int y, LPCWSTR text, int count) {
    // Rejects a negative count before it is cast to UINT.
    return count >= 0 && ExtTextOutW(handle, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

int FillRect(HDC handle, const RECT* rect, HBRUSH brush_handle) {
    Guard guard(gdi().lock);
    Win_DC* dc = dc_of(handle);
    Win_Brush* brush = brush_of(brush_handle);
    if (!dc || !rect || !brush)
        return 0;
    // A hollow brush succeeds without drawing; the fill excludes the right and bottom edges.
    if (!brush->hollow)
        fill(*dc, *rect, resolve(*dc, brush->color));
    return 1;
}

int FrameRect(HDC handle, const RECT* rect, HBRUSH brush_handle) {
    Guard guard(gdi().lock);
    Win_DC* dc = dc_of(handle);
    Win_Brush* brush = brush_of(brush_handle);
    if (!dc || !rect || !brush)
        return 0;
    // Empty or inverted rectangles succeed without drawing.
    if (brush->hollow || rect->right <= rect->left || rect->bottom <= rect->top)
        return 1;
    const COLORREF color = resolve(*dc, brush->color);
    // Four one-pixel strips inside the rectangle: for {0,0,4,3}, row 0, row 2, column 0 and column
    // 3, with corners written twice in the same colour.
    fill(*dc, RECT{rect->left, rect->top, rect->right, rect->top + 1}, color);
    fill(*dc, RECT{rect->left, rect->bottom - 1, rect->right, rect->bottom}, color);
    fill(*dc, RECT{rect->left, rect->top, rect->left + 1, rect->bottom}, color);
    fill(*dc, RECT{rect->right - 1, rect->top, rect->right, rect->bottom}, color);
    return 1;
}

BOOL DrawFocusRect(HDC handle, const RECT* rect) {
    Guard guard(gdi().lock);
    Win_DC* dc = dc_of(handle);
    if (!dc || !rect)
        return FALSE;
    // Inverts only pixels where x + y is even, by XOR, so drawing the same rectangle twice
    // restores the original pixels.
    auto invert = [&](int x, int y) {
        if ((x + y) % 2 != 0)
            return;
        if (COLORREF* pixel = pixel_at(*dc, x, y))
            *pixel ^= 0xFFFFFF;
    };
    for (int x = rect->left; x < rect->right; ++x) {
        invert(x, rect->top);
        // Skipped for a one-row rectangle, where inverting the same row twice would cancel out.
        if (rect->bottom - 1 > rect->top)
            invert(x, rect->bottom - 1);
    }
    // Starts below the top row and stops above the bottom row so each corner is inverted only
    // once.
    for (int y = rect->top + 1; y < rect->bottom - 1; ++y) {
        invert(rect->left, y);
        if (rect->right - 1 > rect->left)
            invert(rect->right - 1, y);
    }
    return TRUE;
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF color) {
    Guard guard(gdi().lock);
    Win_DC* dc = dc_of(handle);
    if (!dc || !pixel_at(*dc, x, y))
        return CLR_INVALID;
    // Returns the colour actually stored after palette resolution, not the one asked for.
    const COLORREF drawn = resolve(*dc, color);
    put_pixel(*dc, x, y, drawn);
    return drawn;
}

COLORREF GetPixel(HDC handle, int x, int y) {
    Guard guard(gdi().lock);
    Win_DC* dc = dc_of(handle);
    COLORREF* pixel = dc ? pixel_at(*dc, x, y) : nullptr;
    // Stored pixels are already resolved RGB; a point outside the bitmap gives CLR_INVALID.
    return pixel ? *pixel : CLR_INVALID;
}

HPALETTE CreatePalette(const LOGPALETTE* logical) {
    // Only version 0x300 with at least one entry is accepted; palNumEntries entries are copied
    // from palPalEntry.
    if (!logical || logical->palNumEntries == 0 || logical->palVersion != 0x300)
        return nullptr;
    Guard guard(gdi().lock);
    auto* palette = new Win_Palette;
    palette->entries.assign(logical->palPalEntry, logical->palPalEntry + logical->palNumEntries);
    gdi().objects[palette] = Kind::palette;
    return reinterpret_cast<HPALETTE>(palette);
}

UINT GetPaletteEntries(HPALETTE handle, UINT first, UINT count, LPPALETTEENTRY entries) {
    Guard guard(gdi().lock);
    Win_Palette* palette = object_of<Win_Palette>(handle, Kind::palette);
    if (!palette)
        return 0;
    const UINT size = static_cast<UINT>(palette->entries.size());
    // A null buffer asks for the palette's size.
    if (!entries)
        return size;
    if (first >= size)
        return 0;
    // Copies at most what lies past first: with 20 entries, first 15 and count 10, five are
    // copied.
    const UINT copied = std::min(count, size - first);
    std::copy_n(palette->entries.begin() + first, copied, entries);
    return copied;
}

HPALETTE SelectPalette(HDC handle, HPALETTE palette_handle, BOOL) {
    Guard guard(gdi().lock);
    Win_DC* dc = dc_of(handle);
    Win_Palette* palette = object_of<Win_Palette>(palette_handle, Kind::palette);
    if (!dc || !palette)
        return nullptr;
    Win_Palette* previous = dc->palette;
    // The force-background flag is ignored, and the palette only takes effect when colours are
    // resolved.
    --previous->selections;
    ++palette->selections;
    dc->palette = palette;
    return reinterpret_cast<HPALETTE>(previous);
}

UINT RealizePalette(HDC handle) {
    Guard guard(gdi().lock);
    Win_DC* dc = dc_of(handle);
    if (!dc)
        return GDI_ERROR;
    // Reports the selected palette's entry count in palette mode, otherwise 0; nothing else
    // changes.
    return gdi().display_has_palette ? static_cast<UINT>(dc->palette->entries.size()) : 0;
}

UINT GetSystemPaletteEntries(HDC handle, UINT first, UINT count, LPPALETTEENTRY entries) {
    Guard guard(gdi().lock);
    // A null handle is allowed and reads the display's palette.
    if (!dc_of(handle) && handle)
        return 0;
    if (!gdi().display_has_palette)
        return 0;
    if (!entries)
        return DISPLAY_PALETTE_SIZE;
    UINT copied = 0;
    // The first ten and last ten slots hold the static colours, so slot 246 gets STATIC_COLORS[10]
    // and slot 255 gets STATIC_COLORS[19]; the 236 slots between are black.
    for (UINT i = first; i < DISPLAY_PALETTE_SIZE && copied < count; ++i, ++copied) {
        if (i < 10)
            entries[copied] = STATIC_COLORS[i];
        else if (i >= DISPLAY_PALETTE_SIZE - 10)
            entries[copied] = STATIC_COLORS[i - (DISPLAY_PALETTE_SIZE - 20)];
        else
            entries[copied] = PALETTEENTRY{0, 0, 0, 0};
    }
    return copied;
}

int GetDeviceCaps(HDC handle, int index) {
    Guard guard(gdi().lock);
    if (!dc_of(handle))
        return 0;
    const bool palette = gdi().display_has_palette;
    switch (index) {
    // Describes an 8-bit palette device or a 32-bit true colour one, depending on the display
    // flag; any other index returns 0.
    case BITSPIXEL: return palette ? 8 : 32;
    case NUMCOLORS: return palette ? 20 : -1;
    case RASTERCAPS: return palette ? RC_PALETTE : 0;
    case SIZEPALETTE: return palette ? DISPLAY_PALETTE_SIZE : 0;
    case NUMRESERVED: return palette ? 20 : 0;
    default: return 0;
    }
}

namespace win {

Bitmap_Pixels bitmap_pixels(HBITMAP handle) {
    Guard guard(gdi().lock);
    Win_Bitmap* bitmap = object_of<Win_Bitmap>(handle, Kind::bitmap);
    if (!bitmap)
        return {};
    // Forces pixel allocation so the returned size and pixels agree; an unknown handle gives an
    // empty result.
    return {bitmap->width, bitmap->height, pixels_of(*bitmap)};
}

// Affects only colours resolved afterwards; pixels already drawn keep their values.
void set_display_has_palette(bool has_palette) {
    Guard guard(gdi().lock);
    gdi().display_has_palette = has_palette;
}

bool display_has_palette() {
    Guard guard(gdi().lock);
    return gdi().display_has_palette;
}

// Counts what a program must still free: every context, bitmaps not owned by a context, and
// non-stock brushes and palettes, while fonts are never counted.
std::size_t gdi_objects_in_use() {
    Guard guard(gdi().lock);
    std::size_t count = 0;
    for (const auto& [object, kind] : gdi().objects) {
        switch (kind) {
        case Kind::dc: ++count; break;
        case Kind::bitmap: count += static_cast<const Win_Bitmap*>(object)->owned_by_dc ? 0 : 1; break;
        case Kind::brush: count += static_cast<const Win_Brush*>(object)->stock ? 0 : 1; break;
        case Kind::palette: count += static_cast<const Win_Palette*>(object)->stock ? 0 : 1; break;
        case Kind::font: break;
        }
    }
    return count;
}

}  // namespace win
