#pragma once

// Media name keys: the names under which the host reports this printer's media, one list per
// sub-table of the media sets, in the order of its rows and without the "UserDefined" row.
// A configured media name selects the row of the key it begins with, so no key of a list may
// begin with another key of the same list.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "shared/media_sizes.h"

inline constexpr std::wstring_view RASTER_MEDIA_KEYS_24IN_ROLL[] = {
    L"A4_Roll_Paper_Portrait",
    L"A4_Roll_Paper_Landscape",
    L"A3_Roll_Paper_Portrait",
    L"A3_Roll_Paper_Landscape",
    L"A2_Roll_Paper_Portrait",
    L"A2_Roll_Paper_Landscape",
    L"A1_Roll_Paper_Portrait",
    L"ANSI_B_Roll_Paper_Portrait",
    L"ANSI_B_Roll_Paper_Landscape",
    L"ANSI_C_Roll_Paper_Portrait",
    L"ANSI_C_Roll_Paper_Landscape",
    L"ANSI_D_Roll_Paper_Portrait",
    L"ARCH_A_Roll_Paper_Portrait",
    L"ARCH_A_Roll_Paper_Landscape",
    L"ARCH_B_Roll_Paper_Portrait",
    L"ARCH_B_Roll_Paper_Landscape",
    L"ARCH_C_Roll_Paper_Portrait",
    L"ARCH_C_Roll_Paper_Landscape",
    L"ARCH_D_Roll_Paper_Portrait",
};

inline constexpr std::wstring_view RASTER_MEDIA_KEYS_24IN_SAVE_ROLL[] = {
    L"A4_Save_Roll_Paper",
    L"A3_Save_Roll_Paper",
    L"A2_Save_Roll_Paper",
    L"A1_Save_Roll_Paper",
    L"ANSI_B_Save_Roll_Paper",
    L"ANSI_C_Save_Roll_Paper",
    L"ANSI_D_Save_Roll_Paper",
    L"ARCH_A_Save_Roll_Paper",
    L"ARCH_B_Save_Roll_Paper",
    L"ARCH_C_Save_Roll_Paper",
    L"ARCH_D_Save_Roll_Paper",
};

inline constexpr std::wstring_view RASTER_MEDIA_KEYS_24IN_SHEET[] = {
    L"A4_Sheet",
    L"A3_Sheet",
    L"A2_Sheet",
    L"A1_Sheet",
    L"ANSI_B_Sheet",
    L"ANSI_C_Sheet",
    L"ANSI_D_Sheet",
    L"ARCH_A_Sheet",
    L"ARCH_B_Sheet",
    L"ARCH_C_Sheet",
    L"ARCH_D_Sheet",
};

inline constexpr std::wstring_view RASTER_MEDIA_KEYS_44IN_ROLL[] = {
    L"A4_Roll_Paper_Portrait",
    L"A4_Roll_Paper_Landscape",
    L"A3_Roll_Paper_Portrait",
    L"A3_Roll_Paper_Landscape",
    L"A2_Roll_Paper_Portrait",
    L"A2_Roll_Paper_Landscape",
    L"A1_Roll_Paper_Portrait",
    L"A1_Roll_Paper_Landscape",
    L"A0_Roll_Paper_Portrait",
    L"ANSI_B_Roll_Paper_Portrait",
    L"ANSI_B_Roll_Paper_Landscape",
    L"ANSI_C_Roll_Paper_Portrait",
    L"ANSI_C_Roll_Paper_Landscape",
    L"ANSI_D_Roll_Paper_Portrait",
    L"ANSI_D_Roll_Paper_Landscape",
    L"ANSI_E_Roll_Paper_Portrait",
    L"ANSI_E_Roll_Paper_Landscape",
    L"ARCH_A_Roll_Paper_Portrait",
    L"ARCH_A_Roll_Paper_Landscape",
    L"ARCH_B_Roll_Paper_Portrait",
    L"ARCH_B_Roll_Paper_Landscape",
    L"ARCH_C_Roll_Paper_Portrait",
    L"ARCH_C_Roll_Paper_Landscape",
    L"ARCH_D_Roll_Paper_Portrait",
    L"ARCH_D_Roll_Paper_Landscape",
    L"ARCH_E_Roll_Paper_Portrait",
};

inline constexpr std::wstring_view RASTER_MEDIA_KEYS_44IN_SAVE_ROLL[] = {
    L"A4_Save_Roll_Paper",
    L"A3_Save_Roll_Paper",
    L"A2_Save_Roll_Paper",
    L"A1_Save_Roll_Paper",
    L"A0_Save_Roll_Paper",
    L"ANSI_B_Save_Roll_Paper",
    L"ANSI_C_Save_Roll_Paper",
    L"ANSI_D_Save_Roll_Paper",
    L"ANSI_E_Save_Roll_Paper",
    L"ARCH_A_Save_Roll_Paper",
    L"ARCH_B_Save_Roll_Paper",
    L"ARCH_C_Save_Roll_Paper",
    L"ARCH_D_Save_Roll_Paper",
    L"ARCH_E_Save_Roll_Paper",
};

inline constexpr std::wstring_view RASTER_MEDIA_KEYS_44IN_SHEET[] = {
    L"A4_Sheet",
    L"A3_Sheet",
    L"A2_Sheet",
    L"A1_Sheet",
    L"A0_Sheet",
    L"ANSI_B_Sheet",
    L"ANSI_C_Sheet",
    L"ANSI_D_Sheet",
    L"ANSI_E_Sheet",
    L"ARCH_A_Sheet",
    L"ARCH_B_Sheet",
    L"ARCH_C_Sheet",
    L"ARCH_D_Sheet",
    L"ARCH_E_Sheet",
};

// A printer's key lists indexed by paper source.
using RASTER_Media_Key_Set = std::array<std::span<const std::wstring_view>, RASTER_PAPER_SOURCE_COUNT>;

// Indexed by device id, then paper source.
inline constexpr std::array<RASTER_Media_Key_Set, 2> RASTER_MEDIA_KEYS = {{
    {RASTER_MEDIA_KEYS_24IN_ROLL, RASTER_MEDIA_KEYS_24IN_SAVE_ROLL, RASTER_MEDIA_KEYS_24IN_SHEET},
    {RASTER_MEDIA_KEYS_44IN_ROLL, RASTER_MEDIA_KEYS_44IN_SAVE_ROLL, RASTER_MEDIA_KEYS_44IN_SHEET},
}};

// The key list of a printer and paper source; empty when either is not one of the sets'.
constexpr std::span<const std::wstring_view> raster_media_keys(std::int32_t device_id,
                                                               std::int32_t paper_source)
{
    if (!raster_is_known_device_id(device_id) || !raster_is_known_paper_source(paper_source))
        return {};
    return RASTER_MEDIA_KEYS[static_cast<std::size_t>(device_id)][static_cast<std::size_t>(paper_source)];
}
