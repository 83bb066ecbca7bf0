/*
 * Maps configuration names to paper sources and media rows, and turns a page request into the
 * geometry of the engine's job record. raster_page_geometry looks up the media row and takes the
 * codes and flags for the request's paper source. At 360 or 720 dpi only, it also scales the row's
 * sizes, or converts the user's millimetres to dots with that source's margins added.
 * raster_write_page_geometry copies the result into the job block, and raster_fill_page_geometry
 * chains the two.
 */
#include "output/media_selection.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <span>

#include "shared/media_keys.h"
#include "shared/media_sizes.h"

namespace {

// Source names of the media configuration, in paper-source order.
constexpr std::wstring_view paper_source_names[] = {L"P0", L"P1", L"P2"};

// Per paper source: the engine's paper-source code, the media flags without and with the
// orientation flag, and the top margin at 360 dpi.
struct Paper_Source_Output {
    std::int32_t source_code;
    std::uint32_t media_flags;
    std::uint32_t rotated_media_flags;
    std::int32_t top_margin;
};

// Rows follow paper source 0, 1, 2 and are indexed by the request's paper source without a range
// check.
constexpr Paper_Source_Output paper_source_outputs[] = {
    {530, 0x80000000u, 0x80000020u, 42},  // roll
    {256, 0x80000801u, 0x80000821u,  0},  // save roll
    {  4, 0x80000000u, 0x80000000u, 42},  // sheet: the orientation is not told
};

// Media names the host gives a size of the user's own.
constexpr std::wstring_view user_size_prefix = L"User-";

constexpr double millimetres_per_inch = 25.4;

bool has_sizes_at(std::int32_t dpi) { return dpi == 360 || dpi == 720; }

// Dots of a length in millimetres, truncated toward zero; nothing when the dots with the
// margin added do not fit 32 bits (or the length is not a number).
std::optional<std::int32_t> dots_of_millimetres(float millimetres, std::int32_t dpi, std::int32_t margin)
{
    // Example: 210 mm at 360 dpi is 210 / 25.4 x 360 = 2976.38, truncated to 2976 dots.
    const double dots = std::trunc(static_cast<double>(millimetres) / millimetres_per_inch * dpi);
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    // The margin is taken off the upper bound so that user_page_sizes can add it afterwards
    // without overflowing 32 bits.
    const double highest = static_cast<double>(std::numeric_limits<std::int32_t>::max()) - margin;
    // The negated range test also rejects NaN, because both comparisons are false for it.
    if (!(dots >= lowest && dots <= highest))
        return std::nullopt;
    return static_cast<std::int32_t>(dots);
}

std::optional<RASTER_Page_Sizes> user_page_sizes(const RASTER_Page_Request& request, std::int32_t scale)
{
    // The margins are indexed by paper source and scaled by the same factor as the dpi, 2 at 720.
    const RASTER_Media_Margins& margins = RASTER_PAPER_SOURCE_MARGINS[static_cast<std::size_t>(request.paper_source)];
    const std::int32_t width_margin = margins.width * scale;
    const std::int32_t height_margin = margins.height * scale;
    const std::optional<std::int32_t> width = dots_of_millimetres(request.width_mm, request.dpi, width_margin);
    const std::optional<std::int32_t> height = dots_of_millimetres(request.height_mm, request.dpi, height_margin);
    if (!width || !height)
        return std::nullopt;
    // Paper size is the printable size plus the margin; the top margin stays 0 here until
    // raster_page_geometry sets it.
    return RASTER_Page_Sizes{*width + width_margin, *height + height_margin, *width, *height, 0};
}

RASTER_Page_Sizes row_page_sizes(const RASTER_Media_Size& row, std::int32_t scale)
{
    // Row values are multiplied by the scale, 1 at 360 dpi and 2 at 720.
    return {row.width * scale, row.height * scale, row.printable_width * scale, row.printable_height * scale, 0};
}

}  // namespace

std::int32_t raster_paper_source_from_name(std::wstring_view source_name)
{
    // Exact, case-sensitive comparison: "p0" or "P0 " gives roll.
    for (std::size_t source = 0; source < std::size(paper_source_names); ++source)
        if (source_name == paper_source_names[source])
            return static_cast<std::int32_t>(source);
    return RASTER_PAPER_SOURCE_ROLL;
}

std::int32_t raster_find_media_index(std::wstring_view media_name, std::int32_t device_id,
                                     std::int32_t paper_source, std::int32_t kept_index)
{
    // Rewriting the name makes "User-" sizes reach the UserDefined check below.
    if (media_name.starts_with(user_size_prefix))
        media_name = RASTER_USER_DEFINED_MEDIA;
    const std::span<const std::wstring_view> keys = raster_media_keys(device_id, paper_source);
    // With no keys, even a UserDefined name keeps the old index.
    if (keys.empty())
        return kept_index;

    std::int32_t index = kept_index;
    // There is no break, so when several keys prefix the name, the one latest in the table wins.
    for (std::size_t position = 0; position < keys.size(); ++position)
        if (media_name.starts_with(keys[position]))
            index = static_cast<std::int32_t>(position);
    // UserDefined overrides any key match: with 5 keys it selects index 5.
    if (media_name.starts_with(RASTER_USER_DEFINED_MEDIA))
        index = static_cast<std::int32_t>(keys.size());  // the row after the keyed ones
    return index;
}

std::int32_t raster_color_output_from_depth(std::int32_t color_depth)
{
    return color_depth == 4 || color_depth == 256 ? 1 : 0;
}

std::optional<RASTER_Page_Geometry> raster_page_geometry(const RASTER_Page_Request& request)
{
    // No row means no geometry, and raster_fill_page_geometry then leaves the job record
    // untouched.
    const RASTER_Media_Size* row = raster_media_row(request.device_id, request.paper_source, request.media_index);
    if (row == nullptr)
        return std::nullopt;

    const Paper_Source_Output& output = paper_source_outputs[static_cast<std::size_t>(request.paper_source)];
    RASTER_Page_Geometry geometry{};
    geometry.paper_code = row->paper_code;
    // For sheet, both flag words are the same, so orientation changes nothing there.
    geometry.media_flags = request.orientation != 0 ? output.rotated_media_flags : output.media_flags;
    geometry.source_code = output.source_code;

    // At any other dpi the sizes stay absent and only the codes and flags are written.
    if (has_sizes_at(request.dpi)) {
        const std::int32_t scale = request.dpi == 720 ? 2 : 1;
        geometry.sizes = std::wstring_view(row->name) == RASTER_USER_DEFINED_MEDIA
                             ? user_page_sizes(request, scale)
                             : row_page_sizes(*row, scale);
        if (geometry.sizes)
            geometry.sizes->top_margin = output.top_margin * scale;
    }
    return geometry;
}

void raster_write_page_geometry(const RASTER_Page_Geometry& geometry, RASTER_Engine_Job_Block& job)
{
    // Without sizes, the job's size and margin fields keep whatever they held before.
    if (geometry.sizes) {
        const RASTER_Page_Sizes& sizes = *geometry.sizes;
        job.paper_width = sizes.paper_width;
        job.paper_height = sizes.paper_height;
        job.printable_width = sizes.printable_width;
        job.printable_height = sizes.printable_height;
        // The image area is the printable area, placed with no left margin.
        job.image_width = sizes.printable_width;
        job.image_height = sizes.printable_height;
        job.left_margin = 0;
        job.top_margin = sizes.top_margin;
        job.geometry_reserved_108 = 0;
    }
    job.media_flags = static_cast<std::int32_t>(geometry.media_flags);
    job.paper_source = geometry.source_code;
    job.paper_code = geometry.paper_code;
}

void raster_fill_page_geometry(const RASTER_Page_Request& request, RASTER_Engine_Job_Block& job)
{
    if (const std::optional<RASTER_Page_Geometry> geometry = raster_page_geometry(request))
        raster_write_page_geometry(*geometry, job);
}
