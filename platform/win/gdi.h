#pragma once

// GDI as the dialogs use it, drawing into memory: device contexts whose bitmaps are 32-bit
// pixels a test can read (win::bitmap_pixels), solid and palette-relative brushes, text in
// one fixed bitmap font (6 x 12 pixels a character), rectangles, focus rectangles, and
// logical palettes. Whether the display has a palette (256 entries, 20 of them the system's
// static colours) is a switch a test or the host program sets (win::set_display_has_palette);
// without one, GetSystemPaletteEntries answers 0 and RASTERCAPS lacks RC_PALETTE.
//
// Colours are COLORREF 0x00BBGGRR. PALETTERGB colours (0x02 in the top byte) are drawn as
// the nearest entry of the palette selected into the device context on a palette display,
// and as their RGB value otherwise; PALETTEINDEX colours (0x01) as that entry of the selected
// palette. Memory bitmaps always keep true colour.
//
// Handles are checked: a handle that was deleted (or never made) is refused, an object
// still selected into a device context cannot be deleted, and a bitmap is selected into one
// device context at a time.

#include <cstddef>
#include <vector>

#include "platform/win/dialogs.h"
#include "platform/win/windows.h"

typedef void* HGDIOBJ;
typedef struct Win_Bitmap* HBITMAP;
typedef struct Win_Brush* HBRUSH;
typedef struct Win_Palette* HPALETTE;
typedef struct Win_Font* HFONT;

#define RGB(r, g, b) \
    (static_cast<COLORREF>(static_cast<BYTE>(r) | (static_cast<WORD>(static_cast<BYTE>(g)) << 8) | \
                           (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))
#define PALETTERGB(r, g, b) (0x02000000u | RGB(r, g, b))
#define PALETTEINDEX(i) (static_cast<COLORREF>(0x01000000u | static_cast<WORD>(i)))
#define GetRValue(color) (static_cast<BYTE>((color) & 0xFF))
#define GetGValue(color) (static_cast<BYTE>(((color) >> 8) & 0xFF))
#define GetBValue(color) (static_cast<BYTE>(((color) >> 16) & 0xFF))
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

// System colours: the classic scheme.
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_3DFACE = COLOR_BTNFACE;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_PALETTE = 15;
constexpr int DEFAULT_GUI_FONT = 17;

// Text.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr UINT ETO_OPAQUE = 0x2;
constexpr UINT ETO_CLIPPED = 0x4;

// Device capabilities.
constexpr int BITSPIXEL = 12;
constexpr int NUMCOLORS = 24;
constexpr int RASTERCAPS = 38;
constexpr int SIZEPALETTE = 104;
constexpr int NUMRESERVED = 106;
constexpr int RC_PALETTE = 0x100;

// Palettes.
constexpr BYTE PC_RESERVED = 0x1;
constexpr BYTE PC_EXPLICIT = 0x2;
constexpr BYTE PC_NOCOLLAPSE = 0x4;
constexpr UINT GDI_ERROR = 0xFFFFFFFFu;
struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
typedef PALETTEENTRY* LPPALETTEENTRY;
// The header of a logical palette; palNumEntries entries follow it.
struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};

extern "C++" {

WIN_API DWORD GetSysColor(int index);
WIN_API HBRUSH GetSysColorBrush(int index);

// A memory device context with a 1 x 1 bitmap selected; draw into it after selecting a
// bitmap of your own.
WIN_API HDC CreateCompatibleDC(HDC like);
WIN_API BOOL DeleteDC(HDC dc);
// A device context drawing into a picture of the window, the window's size; give it back
// with ReleaseDC.
WIN_API HDC GetDC(HWND window);
WIN_API int ReleaseDC(HWND window, HDC dc);
// A 32-bit bitmap of that size, all black.
WIN_API HBITMAP CreateCompatibleBitmap(HDC like, int width, int height);
// Selects a bitmap, brush, font or palette-less object and answers the one it replaced;
// null (and nothing changes) for a handle that is not an object, or a bitmap selected into
// another device context.
WIN_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Stock objects need no deleting; an object still selected into a device context is not
// deleted (FALSE).
WIN_API BOOL DeleteObject(HGDIOBJ object);
WIN_API HGDIOBJ GetStockObject(int which);
WIN_API HBRUSH CreateSolidBrush(COLORREF color);

WIN_API COLORREF SetTextColor(HDC dc, COLORREF color);
WIN_API COLORREF GetTextColor(HDC dc);
WIN_API COLORREF SetBkColor(HDC dc, COLORREF color);
WIN_API COLORREF GetBkColor(HDC dc);
WIN_API int SetBkMode(HDC dc, int mode);
WIN_API int GetBkMode(HDC dc);
WIN_API BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size);
// Writes the text with its top-left corner at (x, y): ETO_OPAQUE first fills the rectangle
// with the background colour, ETO_CLIPPED keeps the text inside it. `widths` is not used.
WIN_API BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                         const int* widths);
WIN_API BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);
// A brush may be (HBRUSH)(COLOR_xxx + 1), the system colour's brush.
WIN_API int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// A one-pixel frame just inside the rectangle.
WIN_API int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
// Inverts every other pixel of a frame just inside the rectangle; drawing it twice removes it.
WIN_API BOOL DrawFocusRect(HDC dc, const RECT* rect);
WIN_API COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
WIN_API COLORREF GetPixel(HDC dc, int x, int y);

WIN_API HPALETTE CreatePalette(const LOGPALETTE* palette);
WIN_API UINT GetPaletteEntries(HPALETTE palette, UINT first, UINT count, LPPALETTEENTRY entries);
// Answers the palette selected before (the default palette at first).
WIN_API HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL force_background);
// Entries of the selected palette mapped into the system palette: its size on a palette
// display, 0 otherwise.
WIN_API UINT RealizePalette(HDC dc);
// The display's palette; 0 on a display without one.
WIN_API UINT GetSystemPaletteEntries(HDC dc, UINT first, UINT count, LPPALETTEENTRY entries);
WIN_API int GetDeviceCaps(HDC dc, int index);

}  // extern "C++"

namespace win {

// A bitmap's pixels as COLORREF values, row after row from the top.
struct Bitmap_Pixels {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
    COLORREF at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height
                   ? pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]
                   : CLR_INVALID;
    }
};
// The pixels of a bitmap; empty for a handle that is not one.
WIN_API Bitmap_Pixels bitmap_pixels(HBITMAP bitmap);

WIN_API void set_display_has_palette(bool has_palette);
WIN_API bool display_has_palette();

// Device contexts, bitmaps, brushes and palettes made and not yet deleted (stock objects
// excluded): a test can see that drawing gives back what it takes.
WIN_API std::size_t gdi_objects_in_use();

// The pixel size of a character of the fixed font.
constexpr int FONT_CELL_WIDTH = 6;
constexpr int FONT_CELL_HEIGHT = 12;

// A picture of the dialog as it stands: frame and caption, group boxes, texts in the fixed
// font, buttons, check marks and radio dots, combo boxes with their shown row (owner-drawn
// ones drawn by their owner through WM_DRAWITEM), edits with their text, trackbars with
// their ticks and thumb; disabled controls grey.
WIN_API Bitmap_Pixels draw_dialog(HWND dialog);

}  // namespace win
