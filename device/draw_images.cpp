// The image callbacks: 8-bit palette-index rows (colour system 0), 32-bit colour rows
// (colour system 1), both with the user's colour conversion, and shared images.

#include "device/draw_images.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "device/draw_callbacks.h"
#include "device/draw_image_window.h"
#include "device/draw_prologue.h"
#include "device/draw_shared_image.h"
#include "device/raster_driver.h"
#include "platform/host/ht_shared_image.h"
#include "plugin/driver_errors.h"
#include "ui/resources/resource.h"

namespace {

constexpr const wchar_t* INDEX8_LABEL = L"raster_plotter_draw_index8_image";
constexpr const wchar_t* RGB32_LABEL = L"raster_plotter_draw_rgb32_image";

constexpr std::uint32_t RGB_MASK = 0x00FFFFFFu;
constexpr std::uint32_t ALPHA_MASK = 0xFF000000u;

// Where the rows between two corners land: the raster position of the first source row's
// first pixel, and the number of rows and of pixels per row.
struct Image_Placement {
    std::int64_t column = 0;
    std::int64_t row = 0;
    std::int64_t columns = 0;
    std::int64_t rows = 0;
};

// Moves both corners to raster positions and orders them, so that the first source row
// lands on the smaller raster row and every row starts at the smaller column.
Image_Placement place_image(const RASTER_Driver& driver, const HT_DCI_Point& first, const HT_DCI_Point& second)
{
    Raster_Position a = raster_position(driver, first);
    Raster_Position b = raster_position(driver, second);
    if (a.column > b.column)
        std::swap(a.column, b.column);
    if (a.row > b.row)
        std::swap(a.row, b.row);
    return Image_Placement{a.column, a.row, b.column - a.column + 1, b.row - a.row + 1};
}

// Steps every index callback and colour callback share: the prologue, the range test of
// the first corner and the placement. False when nothing is to be drawn.
bool begin_image_rows(RASTER_Driver* driver, const HT_DCI_Point* first, const HT_DCI_Point* second,
                      const void* rows, Image_Placement& placement)
{
    if (driver == nullptr || !raster_draw_prologue(*driver))
        return false;
    if (first == nullptr || second == nullptr || rows == nullptr || !raster_point_in_raster(*driver, *first))
        return false;
    placement = place_image(*driver, *first, *second);
    return placement.rows > 0;
}

// What each palette index becomes: the Draw2Black index for every index but the
// background's, or the first substitution whose compare index it is.
std::array<std::uint8_t, 256> index_conversion(const RASTER_Driver& driver)
{
    std::array<std::uint8_t, 256> table{};
    const std::int32_t* index = driver.m_substitution_index;
    for (int v = 0; v < 256; ++v) {
        table[v] = static_cast<std::uint8_t>(v);
        if (driver.m_draw_to_black) {
            if (v != 0)
                table[v] = static_cast<std::uint8_t>(index[RASTER_Driver::DRAW2BLACK_INDEX]);
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            const std::int32_t compare = index[RASTER_Driver::COMPARE_INDEX_1 + k];
            if (compare != -1 && static_cast<std::uint8_t>(compare) == v) {
                table[v] = static_cast<std::uint8_t>(index[RASTER_Driver::SWAP_INDEX_1 + k]);
                break;
            }
        }
    }
    return table;
}

// The colour bytes of a raster pixel with pure black and pure white exchanged, which is how
// the 32-bit page raster stores them. Without a branch, so that a row of them converts
// several pixels at a time.
std::uint32_t exchange_black_and_white(std::uint32_t pixel)
{
    const std::uint32_t rgb = pixel & RGB_MASK;
    const std::uint32_t exchange = (0u - static_cast<std::uint32_t>((rgb == 0) | (rgb == RGB_MASK))) & RGB_MASK;
    return pixel ^ exchange;
}

std::uint32_t raster_rgb(const RASTER_Driver::Rgb& c)
{
    return std::uint32_t{c.r} | std::uint32_t{c.g} << 8 | std::uint32_t{c.b} << 16;
}

// The user's colour conversion of 32-bit pixels, made ready once per call: the compare
// colours as the raster stores them, and the colours they become.
class Colour_Conversion {
public:
    explicit Colour_Conversion(const RASTER_Driver& driver)
        : m_on(driver.m_change_color != 0), m_to_black(driver.m_draw_to_black != 0)
    {
        for (int k = 0; k < 3; ++k) {
            m_enabled[k] = driver.m_convert_color[k] != 0;
            m_compare[k] = exchange_black_and_white(raster_rgb(driver.m_compare_rgb[k]));
            const std::uint32_t swap = raster_rgb(driver.m_swap_rgb[k]);
            m_swap[k] = swap == 0 ? RGB_MASK : swap;
        }
    }

    // A row of host pixels as the raster stores them.
    void operator()(const std::uint32_t* host, std::int32_t count, std::uint32_t* raster) const
    {
        if (!m_on) {
            for (std::int32_t i = 0; i < count; ++i)
                raster[i] = raster_pixel(host[i]);
            return;
        }
        for (std::int32_t i = 0; i < count; ++i)
            raster[i] = changed(raster_pixel(host[i]));
    }

private:
    // A host pixel (B, G, R, alpha from the lowest byte) as the raster stores it.
    static std::uint32_t raster_pixel(std::uint32_t host)
    {
        return exchange_black_and_white((host & 0xFF00FF00u) | (host >> 16 & 0xFFu) | (host & 0xFFu) << 16);
    }

    // The user's colour conversion of a raster pixel.
    std::uint32_t changed(std::uint32_t pixel) const
    {
        if (m_to_black)
            return pixel | RGB_MASK;
        for (int k = 0; k < 3; ++k) {
            if (m_enabled[k] && (pixel & RGB_MASK) == m_compare[k])
                return (pixel & ALPHA_MASK) | m_swap[k];
        }
        return pixel;
    }

    bool m_on;
    bool m_to_black;
    bool m_enabled[3] = {};
    std::uint32_t m_compare[3] = {};
    std::uint32_t m_swap[3] = {};
};

std::int32_t truncate_coordinate(float value)
{
    // Values beyond the int32 range, and NaN, have no integer of their own; they are held
    // at the range's ends (NaN at 0) instead of being converted.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (value < -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

}  // namespace

void raster_plotter_draw_index8_image(HT_Renderer_Data* device, const HT_Rendition* /*rendition*/,
                                      const HT_DCI_Point* first, const HT_DCI_Point* second, std::int32_t row_bytes,
                                      const std::uint8_t* rows)
{
    RASTER_Driver* driver = device != nullptr ? &raster_drawing_device(device) : nullptr;
    Image_Placement placement;
    if (!begin_image_rows(driver, first, second, rows, placement))
        return;
    const Raster_Window window(*driver);
    const Raster_Window::Span span = window.clip(placement.column, placement.columns);
    if (span.count == 0)
        return;
    const auto column = static_cast<std::int32_t>(placement.column + span.skip);
    const auto count = static_cast<std::int32_t>(span.count);

    std::unique_ptr<std::uint8_t[]> converted;
    std::array<std::uint8_t, 256> conversion{};
    if (driver->m_change_color) {
        converted.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(count)]);
        if (!converted)
            raster_raise_severe_error(IDS_ERR_DEVICE_INIT, INDEX8_LABEL, IDS_ERR_MEMORY_ALLOCATION,
                                      RASTER_UNIT_RASTERDRAW);
        conversion = index_conversion(*driver);
    }
    for (std::int64_t k = 0; k < placement.rows; ++k) {
        const std::int64_t row = placement.row + k;
        if (!window.holds_row(row))
            continue;
        const std::uint8_t* source = rows + k * row_bytes + span.skip;
        if (converted) {
            for (std::int32_t i = 0; i < count; ++i)
                converted[i] = conversion[source[i]];
            source = converted.get();
        }
        driver->m_raster.put8_row(column, static_cast<std::int32_t>(row), count, source);
    }
}

void raster_plotter_draw_rgb32_image(HT_Renderer_Data* device, const HT_Rendition* /*rendition*/,
                                     const HT_DCI_Point* first, const HT_DCI_Point* second, std::int32_t row_bytes,
                                     const std::uint32_t* rows)
{
    RASTER_Driver* driver = device != nullptr ? &raster_drawing_device(device) : nullptr;
    Image_Placement placement;
    if (!begin_image_rows(driver, first, second, rows, placement))
        return;
    // The rows' own length decides how many pixels each row has; without one, the corners do.
    const std::int64_t pixels_per_row = row_bytes > 0 ? row_bytes / 4 : placement.columns;
    const Raster_Window window(*driver);
    const Raster_Window::Span span = window.clip(placement.column, pixels_per_row);
    if (span.count == 0)
        return;
    const auto column = static_cast<std::int32_t>(placement.column + span.skip);
    const auto count = static_cast<std::int32_t>(span.count);

    std::unique_ptr<std::uint32_t[]> converted(new (std::nothrow) std::uint32_t[static_cast<std::size_t>(count)]);
    if (!converted)
        raster_raise_severe_error(IDS_ERR_DEVICE_INIT, RGB32_LABEL, IDS_ERR_MEMORY_ALLOCATION, RASTER_UNIT_RASTERDRAW);
    const Colour_Conversion convert(*driver);
    const std::uint32_t* converted_from = nullptr;
    for (std::int64_t k = 0; k < placement.rows; ++k) {
        const std::int64_t row = placement.row + k;
        if (!window.holds_row(row))
            continue;
        const std::uint32_t* source = rows + k * pixels_per_row + span.skip;
        // An enlarged image repeats each row several times: comparing costs far less than
        // converting again.
        if (converted_from == nullptr ||
            std::memcmp(source, converted_from, static_cast<std::size_t>(count) * sizeof *source) != 0)
            convert(source, count, converted.get());
        converted_from = source;
        driver->m_raster.put32_row(column, static_cast<std::int32_t>(row), count, converted.get());
    }
}

void raster_plotter_draw_dci_image(HT_Renderer_Data* device, const HT_Rendition* rendition, const HT_DCI_Point* point,
                                   const HT_Shared_Image* image)
{
    auto* driver = static_cast<RASTER_Driver*>(device);
    if (driver == nullptr || point == nullptr || image == nullptr)
        return;
    driver->set_output_driver(driver);
    if (image->format_code() == HT_Shared_Image::FORMAT_ROW_SOURCE) {
        // The row source places the image by its lower-left corner.
        const auto bottom = static_cast<std::int32_t>(std::int64_t{point->y} - image->height() + 1);
        const HT_DCI_Point lower_left{point->x, bottom, point->z};
        raster_plotter_draw_dci_ism_image(device, rendition, &lower_left, image->row_source());
        return;
    }
    HD_Standard_Draw_DCI_Image(device, rendition, point, image);
}

void raster_plotter_draw_dci_image_float(HT_Renderer_Data* device, const HT_Rendition* rendition,
                                         const HT_DCI_Float_Point* point, const HT_Shared_Image* image)
{
    if (point == nullptr)
        return;
    const HT_DCI_Point truncated{truncate_coordinate(point->x), truncate_coordinate(point->y),
                                 truncate_coordinate(point->z)};
    raster_plotter_draw_dci_image(device, rendition, &truncated, image);
}

void raster_plotter_draw_dci_image_action(HT_Renderer_Data* device, const HT_Rendition* rendition,
                                          const HT_DCI_Point* point, const HT_Shared_Image* image)
{
    raster_plotter_draw_dci_image(device, rendition, point, image);
}

void raster_plotter_draw_dci_image_float_action(HT_Renderer_Data* device, const HT_Rendition* rendition,
                                                const HT_DCI_Float_Point* point, const HT_Shared_Image* image)
{
    raster_plotter_draw_dci_image_float(device, rendition, point, image);
}
