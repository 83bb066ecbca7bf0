// The records that describe a print job to the engine: job, quality, colour, component and
// page. Settings outside their tables never select a row: the field they feed keeps 0.

#include "output/engine_records.h"
#include "output/engine_output.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <span>

#include "device/plot_state.h"
#include "device/raster_driver.h"
#include "platform/host/ht_media.h"
#include "platform/host/ht_plotter_configuration.h"
#include "platform/host/ht_plotter_definition.h"
#include "platform/win/windows.h"
#include "shared/engine_mode_tables.h"
#include "shared/named_value_tables.h"

// fill_component_block stores pointers into these buffers in the component block, so they sit at
// namespace scope and stay valid after it returns; each call rewrites them, which also changes
// what any earlier block points to.
RASTER_Engine_Component_Paths raster_engine_component_paths;

namespace {

constexpr std::int16_t JOB_BLOCK_VERSION = 4;
constexpr std::int16_t BLOCK_VERSION = 1;
constexpr std::int32_t QUALITY_FLAGS = 63;
constexpr std::int32_t COLOR_TABLE_KIND = 2;
// It is ORed into the mode table's direction value, so mode int 9 = 1 becomes 5 when bidirectional
// printing is on.
constexpr std::int32_t BIDIRECTIONAL_FLAG = 4;

// The mode record the job runs with; null when the settings select none.
const RASTER_Mode_Record* job_mode_record(std::int32_t color_output, std::int32_t mode_index) {
    // Only a colour output of 1 selects the colour table; any other value, 0 included, reads the
    // grey table.
    return raster_mode_record(color_output == 1 ? RASTER_MODE_TABLE_COLOR : RASTER_MODE_TABLE_GREY, mode_index);
}

// The value of a named row, 0 when the setting is not one of the table's rows.
std::int32_t named_value_or_zero(std::span<const RASTER_Named_Value> table, std::int32_t row) {
    // A row the table does not hold gives an empty result, which becomes 0.
    return raster_named_value(table, row).value_or(0);
}

// 1024 is the paper's nominal density; the setting is a percentage added to it.
std::int32_t engine_ink_density(std::int32_t ink_density) {
    // trunc rounds toward zero. A setting of 0 gives 1024, 10 gives 1126.4 and then 1126, -5 gives
    // 972.8 and then 972, and -100 gives 0.
    const double scaled = std::trunc((ink_density / 100.0 + 1.0) * 1024.0);
    // The value is clamped into the int32 range before the cast, because converting an
    // out-of-range double to an integer is undefined behaviour.
    const double lowest = std::numeric_limits<std::int32_t>::min();
    const double highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(scaled < lowest ? lowest : scaled > highest ? highest : scaled);
}

// The printable area of the plot's media configuration (millimetres) and its orientation.
struct Media_Extent {
    // All fields stay 0 when the plot has no definition, configuration or media.
    float width = 0;
    float height = 0;
    int orientation = 0;
};

Media_Extent media_extent(HT_Plotter_Definition* definition) {
    Media_Extent extent;
    if (!definition)
        return extent;
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration = definition->get_plotter_configuration();
    HT_Smart_Pointer<HT_Media_Configuration> media =
        configuration ? configuration->get_media_configuration() : nullptr;
    if (!media)
        return extent;
    const HT_Printable_Area& area = media->get_printable_area();
    // Both bounds count as inside the area, so x_min 0 and x_max 99 give a width of 100.
    extent.width = area.x_max - area.x_min + 1.0f;
    extent.height = area.y_max - area.y_min + 1.0f;
    // Any nonzero orientation becomes 1.
    extent.orientation = media->get_orientation() != 0 ? 1 : 0;
    return extent;
}

// The engine folder in code page 1252 followed by the file name; empty when it does not fit.
void build_component_path(char (&path)[RASTER_COMPONENT_PATH_CAPACITY], const char* file_name) {
    // The path starts empty, so every early return leaves an empty string.
    path[0] = '\0';
    // A length of -1 converts the folder through its terminator. The call returns 0 on failure,
    // for example when the folder does not fit the buffer.
    const int folder_bytes = WideCharToMultiByte(CP_1252, 0, raster_engine_folder, -1, path,
                                                 static_cast<int>(RASTER_COMPONENT_PATH_CAPACITY), nullptr, nullptr);
    if (folder_bytes <= 0) {
        path[0] = '\0';
        return;
    }
    const std::size_t folder_length = std::strlen(path);
    const std::size_t name_length = std::strlen(file_name);
    // The 1 is for the terminator. A 20-character folder plus a 12-character name such as
    // "QRNMOD41.DLL" needs 33 bytes.
    if (folder_length + name_length + 1 > RASTER_COMPONENT_PATH_CAPACITY) {
        path[0] = '\0';
        return;
    }
    // The name, with its terminator, is joined straight to the folder text with no separator
    // added.
    std::memcpy(path + folder_length, file_name, name_length + 1);
}

}  // namespace

void RASTER_Driver::fill_job_block(RASTER_Engine_Job_Block& job) {
    job = RASTER_Engine_Job_Block{};
    // This sets m_mode_index, which fill_color_block and fill_page_block read, so this method must
    // run before them. The index is -1 when no mode matches the paper kind, resolution and
    // cartridge option.
    m_mode_index = raster_mode_index(m_paper_kind, m_dpi, m_cartridge_option).value_or(-1);
    const RASTER_Mode_Record* mode = job_mode_record(m_color_output, m_mode_index);
    const Media_Extent extent = media_extent(plotter_definition());
    // k indexes the mode record's ints; without a record, every mode field gets 0.
    const auto mode_int = [mode](int k) { return mode ? mode->ints[k] : 0; };

    job.version = JOB_BLOCK_VERSION;
    job.print_mode = mode_int(2);
    job.color_process = mode_int(3);
    job.resolution_x = mode_int(5);
    job.resolution_y = mode_int(6);
    job.head_resolution_x = mode_int(7);
    job.head_resolution_y = mode_int(8);

    // This passes the media extent, which is all zeros when the plot has no media configuration.
    fill_page_geometry(extent.width, extent.height, extent.orientation, job);

    job.media_type = mode_int(0);
    job.mode_int_10 = mode_int(10);
    job.job_flag_one = 1;
    job.print_direction = mode_int(9);
    if (m_current_advanced[ADVANCED_BIDIRECTIONAL] != 0)
        job.print_direction |= BIDIRECTIONAL_FLAG;
    job.reserved_80 = 0;
    job.paper_code_end = -1;
    job.reserved_96 = 0;
    job.color_mode = mode_int(4);
    job.reserved_104 = 0;
    job.reserved_112 = 0;
}

void RASTER_Driver::fill_quality_block(RASTER_Engine_Quality_Block& quality) {
    quality = RASTER_Engine_Quality_Block{};
    quality.version = BLOCK_VERSION;
    quality.quality_flags = QUALITY_FLAGS;
    quality.ink_density = engine_ink_density(m_current_advanced[ADVANCED_INK_DENSITY]);
    quality.feed_offset = static_cast<std::int16_t>(m_current_advanced[ADVANCED_FEED_OFFSET]);
    quality.pass_delay_time = static_cast<std::int16_t>(m_current_advanced[ADVANCED_DRYING_DELAY]);
    quality.paper_thickness = static_cast<std::int16_t>(m_current_advanced[ADVANCED_PAPER_THICKNESS]);
    const std::int32_t suction = m_current_advanced[ADVANCED_SUCTION];
    // A suction setting outside the table leaves the field at 0 from the reset.
    if (suction >= 0 && suction < static_cast<std::int32_t>(std::size(RASTER_PAPER_SUCTION_TABLE)))
        quality.paper_suction = RASTER_PAPER_SUCTION_TABLE[suction];
    // A cut method setting that is not a row of the table leaves 0.
    quality.cut_method = named_value_or_zero(RASTER_CUT_METHOD_TABLE, m_current_advanced[ADVANCED_CUT_METHOD]);
}

// The colour record always points into the colour table, also for grey output.
void RASTER_Driver::fill_color_block(RASTER_Engine_Color_Block& color) {
    color = RASTER_Engine_Color_Block{};
    color.version = BLOCK_VERSION;
    // The record is chosen by the m_mode_index that fill_job_block set.
    const RASTER_Mode_Record* mode = raster_mode_record(RASTER_MODE_TABLE_COLOR, m_mode_index);
    // The pointer aims at the record's own ints from index 1, so no copy is made; without a record
    // it is null.
    color.color_mode_record = mode ? &mode->ints[1] : nullptr;
    color.color_table_kind = COLOR_TABLE_KIND;
}

void RASTER_Driver::fill_component_block(RASTER_Engine_Component_Block& component) {
    RASTER_Engine_Component_Paths& paths = raster_engine_component_paths;
    build_component_path(paths.primary, RASTER_ENGINE_PRIMARY_COMPONENT_NAME);
    build_component_path(paths.secondary, RASTER_ENGINE_SECONDARY_COMPONENT_NAME);
    // Cartridge option 0 selects the standard ink component; any other value selects the option
    // one.
    build_component_path(paths.ink, m_cartridge_option == 0 ? RASTER_ENGINE_INK_COMPONENT_NAME_STANDARD
                                                            : RASTER_ENGINE_INK_COMPONENT_NAME_OPTION);
    // The ink list holds one path and ends with a null entry.
    paths.ink_list[0] = paths.ink;
    paths.ink_list[1] = nullptr;

    component = RASTER_Engine_Component_Block{};
    component.primary_component_path = paths.primary;
    component.secondary_component_path = paths.secondary;
    component.ink_component_paths = paths.ink_list;
    component.component_flag_one = 1;
    component.output = raster_plotter_engine_output;
    component.reserved_20 = 0;
}

void RASTER_Driver::fill_page_block(RASTER_Engine_Page_Block& page) {
    page = RASTER_Engine_Page_Block{};
    page.version = BLOCK_VERSION;
    // Colour output takes the correction from the colour mode table. Grey output takes mode int 11
    // of the grey record selected by m_mode_index, or 0 without a record.
    if (m_color_output == 1) {
        page.color_correction = named_value_or_zero(RASTER_COLOR_MODE_TABLE, m_color_correct_mode);
    } else {
        const RASTER_Mode_Record* grey = raster_mode_record(RASTER_MODE_TABLE_GREY, m_mode_index);
        page.color_correction = grey ? grey->ints[11] : 0;
    }
    page.reserved_8 = 0;
    page.page_flag_one = 1;
    // A gamma setting that is not a row of the table leaves 0.
    page.gamma = named_value_or_zero(RASTER_GAMMA_TABLE, m_current_advanced[ADVANCED_GAMMA]);
}
