#pragma once

// The choice of paper source, media row, colour output and copies from the plot's media and
// colour configuration, and the page geometry that the chosen row (or the user's own size)
// gives the engine's job record. Plain computations: the device reads the configuration and
// keeps the results in its members.

#include <cstdint>
#include <optional>
#include <string_view>

#include "output/engine_interface.h"

// Paper source (0 roll, 1 save roll, 2 sheet) named by the media configuration's source name
// "P0", "P1" or "P2", compared exactly; any other name is roll.
std::int32_t raster_paper_source_from_name(std::wstring_view source_name);

// The media index for the configured media name on a printer and paper source. A name that
// begins with a key of the sub-table selects that key's row; a name beginning "User-" or
// "UserDefined" selects the "UserDefined" row. When nothing matches, or the device id or
// paper source is not one of the media sets', `kept_index` is returned unchanged.
std::int32_t raster_find_media_index(std::wstring_view media_name, std::int32_t device_id,
                                     std::int32_t paper_source, std::int32_t kept_index);

// Colour output flag by the colour depth of the current colour entry: 1 (colour) for depths
// 4 and 256, 0 (grey) for every other depth.
std::int32_t raster_color_output_from_depth(std::int32_t color_depth);

// The copy count: the configured count as it stands, without bounds.
constexpr std::int32_t raster_copy_count(std::int32_t configured_copies) { return configured_copies; }

// What the page geometry is computed from.
struct RASTER_Page_Request {
    std::int32_t device_id = 0;
    std::int32_t paper_source = 0;
    std::int32_t media_index = 0;
    std::int32_t dpi = 0;
    float width_mm = 0;   // the media configuration's printable-area size, for the user's own size
    float height_mm = 0;
    std::int32_t orientation = 0;  // non-zero: the media configuration is rotated
};

// Sizes in dots; only at 360 and 720 dpi.
struct RASTER_Page_Sizes {
    std::int32_t paper_width;
    std::int32_t paper_height;
    std::int32_t printable_width;
    std::int32_t printable_height;
    std::int32_t top_margin;

    bool operator==(const RASTER_Page_Sizes&) const = default;
};

struct RASTER_Page_Geometry {
    std::optional<RASTER_Page_Sizes> sizes;
    std::int32_t paper_code;
    std::uint32_t media_flags;
    std::int32_t source_code;  // the engine's paper-source code

    bool operator==(const RASTER_Page_Geometry&) const = default;
};

// The page geometry of the media row at the request's media index. Nothing when the device
// id or paper source is not one of the media sets', or the media index is not a row of the
// sub-table (an index kept from a picture with another paper source). The sizes are absent at
// resolutions other than 360 and 720 dpi, and for a user's size whose dots do not fit 32 bits.
std::optional<RASTER_Page_Geometry> raster_page_geometry(const RASTER_Page_Request& request);

// Writes the geometry into the job record: paper code, media flags and source code always,
// the sizes, both margins and the reserved geometry field only when the sizes are present.
void raster_write_page_geometry(const RASTER_Page_Geometry& geometry, RASTER_Engine_Job_Block& job);

// The geometry of the request written into the job record; the record is left untouched when
// there is no geometry.
void raster_fill_page_geometry(const RASTER_Page_Request& request, RASTER_Engine_Job_Block& job);
