/*
 * Checks the records the device fills for the engine, byte by byte: job, page, colour, quality and
 * component blocks. Settings go in through host keys or straight into device fields. prepare()
 * makes the device read the keys, and the fill methods then write records that were prefilled with
 * 0xA5, so a field the fill skips shows up as a wrong value. The bytes are copied out and read as
 * little-endian 16- or 32-bit fields at fixed offsets. Paper kind 3 with cartridge 0 at 360 dpi
 * selects mode record 18. Settings outside the tables select no row (index -1) and leave the
 * row-derived fields 0.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <ostream>
#include <string>
#include <vector>

#include "device/plot_state.h"
#include "device/tests/device_fixture.h"
#include "output/engine_output.h"
#include "output/engine_records.h"
#include "output/media_selection.h"
#include "shared/custom_config_keys.h"
#include "shared/engine_mode_tables.h"

namespace {

// The bytes of a record as the engine reads them.
template <class Record>
std::vector<std::uint8_t> bytes_of(const Record& record) {
    // Copies the whole object representation, padding included, so offsets match the record's
    // in-memory layout.
    std::vector<std::uint8_t> bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

std::int32_t int32_at(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    // Assembles little-endian whatever the host order, e.g. bytes 68 01 00 00 (hex) give 360. The
    // offset must leave four bytes in range.
    return static_cast<std::int32_t>(std::uint32_t(bytes[offset]) | std::uint32_t(bytes[offset + 1]) << 8 |
                                     std::uint32_t(bytes[offset + 2]) << 16 | std::uint32_t(bytes[offset + 3]) << 24);
}

std::int16_t int16_at(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    // Bytes FF FF give -1.
    return static_cast<std::int16_t>(std::uint16_t(bytes[offset]) | std::uint16_t(bytes[offset + 1]) << 8);
}

struct Field {
    std::size_t offset;
    int width;  // 2 or 4 bytes
    std::int32_t value;
};

void expect_fields(const std::vector<std::uint8_t>& bytes, const std::vector<Field>& fields) {
    for (const Field& field : fields) {
        SCOPED_TRACE("byte " + std::to_string(field.offset));
        // Any width other than 2 is read as 32 bits.
        if (field.width == 2)
            EXPECT_EQ(int16_at(bytes, field.offset), field.value);
        else
            EXPECT_EQ(int32_at(bytes, field.offset), field.value);
    }
}

class Engine_Records : public Device_Fixture {
protected:
    // The settings of the records under test; the device reads them as the host gives them.
    void choose(std::int32_t paper_kind, std::int32_t cartridge, Color_Depth depth, Resolution resolution) {
        // Only stores the keys; the device takes them up in prepare().
        set_long(RASTER_KEY_PAPER_KIND, paper_kind);
        set_long(RASTER_KEY_CARTRIDGE_OPTION, cartridge);
        choose_color_depth(depth, resolution);
    }
};

// PaperKindMode 3, CartrigeOpt 0 at 360 dpi: mode record 18 of each table.
const std::vector<Field> MODE_18_JOB_FIELDS = {
    {0, 2, 4},     {2, 2, 0},    {4, 4, 7},    {8, 4, 6},     {12, 4, 360}, {16, 4, 360},  {20, 4, 360},
    {24, 4, 720},  {60, 4, 279}, {64, 4, 2},   {68, 4, 1},    {80, 4, 0},   {92, 2, -1},   {94, 2, 0},
    {96, 4, 0},    {104, 4, 0},  {112, 4, 0},
};

// Takes the base list by value, so the shared MODE_18_JOB_FIELDS stays unchanged for each case.
std::vector<Field> with(std::vector<Field> fields, std::initializer_list<Field> more) {
    fields.insert(fields.end(), more);
    return fields;
}

struct Job_Case {
    const char* name;
    Device_Fixture::Color_Depth depth;
    bool bidirectional;
    std::vector<Field> job_fields;
    std::int32_t page_color_correction;
};

// The cases differ only at byte 72 (1 plain, 5 bidirectional), at byte 100 (6 colour, 0 grey) and
// in the page's colour correction.
const Job_Case JOB_CASES[] = {
    {"colour", Device_Fixture::COLORS_256, false, with(MODE_18_JOB_FIELDS, {{72, 4, 1}, {100, 4, 6}}), 2},
    {"colour_bidirectional", Device_Fixture::COLORS_256, true, with(MODE_18_JOB_FIELDS, {{72, 4, 5}, {100, 4, 6}}), 2},
    // The grey record has colour mode 0 and gives the page its own colour correction (0).
    {"grey", Device_Fixture::GREYS_256, false, with(MODE_18_JOB_FIELDS, {{72, 4, 1}, {100, 4, 0}}), 0},
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const Job_Case& c, std::ostream* out) { *out << c.name; }

class Job_Records : public Engine_Records, public ::testing::WithParamInterface<Job_Case> {};

TEST_P(Job_Records, JobPageAndColorRecordsByteByByte) {
    const Job_Case& c = GetParam();
    choose(3, 0, c.depth, DPI_360);
    set_long(RASTER_KEY_COLOR_CORRECT_MODE, 1);  // "Vivid", value 2
    set_boolean(RASTER_KEYS_BIDIRECTIONAL.at_360, c.bidirectional);
    prepare();

    RASTER_Engine_Job_Block job;
    // The 0xA5 fill makes any byte the fill leaves alone fail its check.
    std::memset(&job, 0xA5, sizeof job);
    device().fill_job_block(job);
    EXPECT_EQ(device().m_mode_index, 18);
    const std::vector<std::uint8_t> bytes = bytes_of(job);
    expect_fields(bytes, c.job_fields);

    // The geometry fields are those of the A4 roll of the media configuration.
    RASTER_Engine_Job_Block geometry{};
    // The width and height are the area's spans counted with both ends, max − min + 1.
    raster_fill_page_geometry({device().m_device_id, device().m_paper_source, device().m_media_index, 360,
                               A4_ROLL_AREA.x_max - A4_ROLL_AREA.x_min + 1, A4_ROLL_AREA.y_max - A4_ROLL_AREA.y_min + 1,
                               0},
                              geometry);
    const std::vector<std::uint8_t> expected = bytes_of(geometry);
    // Only these offsets are compared; the other fields of the geometry-only block are left at
    // zero, not filled as the job block's are.
    for (std::size_t offset : {28u, 32u, 36u, 40u, 44u, 48u, 52u, 56u, 76u, 84u, 88u, 108u})
        EXPECT_EQ(int32_at(bytes, offset), int32_at(expected, offset)) << "byte " << offset;
    // Keeps the geometry comparison from passing with both sides zero.
    EXPECT_GT(int32_at(bytes, 36), 0);

    RASTER_Engine_Page_Block page;
    std::memset(&page, 0xA5, sizeof page);
    device().fill_page_block(page);
    expect_fields(bytes_of(page), {{0, 2, 1}, {2, 2, 0}, {4, 4, c.page_color_correction}, {8, 4, 0}, {12, 4, 1},
                                   {16, 4, 0}, {36, 4, 0}, {40, 4, 150}, {44, 4, 0}, {52, 4, 0}});

    // The colour record points into the colour table, also for grey output.
    RASTER_Engine_Color_Block color;
    std::memset(&color, 0xA5, sizeof color);
    device().fill_color_block(color);
    EXPECT_EQ(color.version, 1);
    EXPECT_EQ(color.unused_2, 0);
    // Compares the pointer itself, so the block must refer into the table row rather than a copy.
    EXPECT_EQ(color.color_mode_record, &RASTER_MODE_TABLE_COLOR[18].ints[1]);
    EXPECT_EQ(color.color_table_kind, 2);
    for (std::int32_t reserved : color.reserved)
        EXPECT_EQ(reserved, 0);
}

// Uses each case's name as the test's suffix.
INSTANTIATE_TEST_SUITE_P(PaperKind3Cartridge0At360, Job_Records, ::testing::ValuesIn(JOB_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Engine_Records, QualityRecordFromTheAdvancedValues) {
    struct Case {
        std::int32_t ink_density, expected_density;
        std::int32_t vacuum_index;
        std::int16_t expected_suction;
        std::int32_t cut_method, expected_cut;
    };
    // The expected densities fit (100 + value) × 1024 / 100 rounded down, e.g. -10 gives 90 × 1024
    // / 100 = 921.6, so 921. Suction indexes 0–4 map to 100, 50, 30, 10 and 6, and cut methods 0–2
    // are kept as given.
    const Case cases[] = {
        {-10, 921, 0, 100, 0, 0},  {-50, 512, 1, 50, 1, 1},  {0, 1024, 2, 30, 2, 2},
        {50, 1536, 3, 10, 0, 0},   {-100, 0, 4, 6, 0, 0},
        // Outside the tables: no suction, no cut method.
        {0, 1024, 5, 0, 3, 0},     {0, 1024, -1, 0, -1, 0},
        // Far outside: the density is held to 32 bits.
        {2147483647, 2147483647, 0, 100, 0, 0},
    };
    prepare();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ink_density);
        device().m_current_advanced[RASTER_Driver::ADVANCED_INK_DENSITY] = c.ink_density;
        device().m_current_advanced[RASTER_Driver::ADVANCED_SUCTION] = c.vacuum_index;
        device().m_current_advanced[RASTER_Driver::ADVANCED_CUT_METHOD] = c.cut_method;
        device().m_current_advanced[RASTER_Driver::ADVANCED_FEED_OFFSET] = 70000;  // low 16 bits: 4464
        device().m_current_advanced[RASTER_Driver::ADVANCED_DRYING_DELAY] = -3;
        device().m_current_advanced[RASTER_Driver::ADVANCED_PAPER_THICKNESS] = 65535;  // low 16 bits: -1
        RASTER_Engine_Quality_Block quality;
        std::memset(&quality, 0xA5, sizeof quality);
        device().fill_quality_block(quality);
        // Byte 4 is 63 in every case, whatever the advanced values.
        expect_fields(bytes_of(quality), {{0, 2, 1}, {2, 2, 0}, {4, 4, 63}, {8, 4, c.expected_density}, {12, 2, 4464},
                                          {14, 2, -3}, {16, 2, -1}, {18, 2, c.expected_suction},
                                          {20, 4, c.expected_cut}});
    }
}

TEST_F(Engine_Records, ComponentPathsNameTheInkComponentByCartridgeOption) {
    prepare();
    // Narrows each wide character to a char, which matches the expected paths only while the
    // folder is ASCII.
    std::string folder(raster_engine_folder, raster_engine_folder + std::wcslen(raster_engine_folder));
    struct Case {
        std::int32_t cartridge;
        const char* ink;
    };
    // Cartridge options 1 and 2 share the same ink component.
    for (const Case& c : {Case{0, "QRNMOD0A.DLL"}, Case{1, "QRNMOD1A.DLL"}, Case{2, "QRNMOD1A.DLL"}}) {
        SCOPED_TRACE(c.cartridge);
        device().m_cartridge_option = c.cartridge;
        RASTER_Engine_Component_Block component;
        std::memset(&component, 0xA5, sizeof component);
        device().fill_component_block(component);
        EXPECT_EQ(std::string(component.primary_component_path), folder + "QRNMOD41.DLL");
        EXPECT_EQ(std::string(component.secondary_component_path), folder + "QRNMOD02.DLL");
        ASSERT_NE(component.ink_component_paths, nullptr);
        EXPECT_EQ(std::string(component.ink_component_paths[0]), folder + c.ink);
        // One ink path, then a null that ends the list.
        EXPECT_EQ(component.ink_component_paths[1], nullptr);
        EXPECT_EQ(component.component_flag_one, 1);
        // The engine writes through the same callback whose routing the output tests check.
        EXPECT_EQ(component.output, &raster_plotter_engine_output);
        EXPECT_EQ(component.reserved_20, 0);
    }
}

TEST_F(Engine_Records, EngineFolderTooLongForThePathBuffersGivesEmptyPaths) {
    prepare();
    const std::wstring saved = raster_engine_folder;
    // The folder fills the wide buffer up to its terminator, which leaves no room for the
    // component names in the narrow path buffers.
    std::wstring long_folder(RASTER_ENGINE_FOLDER_CAPACITY - 2, L'd');
    long_folder += L"/";
    std::wcscpy(raster_engine_folder, long_folder.c_str());
    RASTER_Engine_Component_Block component;
    device().fill_component_block(component);
    EXPECT_STREQ(component.primary_component_path, "");
    EXPECT_STREQ(component.ink_component_paths[0], "");
    // raster_engine_folder is global, so it is restored for later tests.
    std::wcscpy(raster_engine_folder, saved.c_str());
}

// Settings the configuration should never hold select no row: the records stay inside the
// tables and the fields the rows would give stay 0.
TEST_F(Engine_Records, SettingsOutsideTheTablesReadNothingOutsideThem) {
    prepare();
    struct Case {
        std::int32_t paper_kind, cartridge;
    };
    // Paper kinds 12, -1 and 1000000 and cartridges 3, -1 and 1000000 all fall outside the tables.
    for (const Case& c : {Case{12, 0}, Case{-1, 0}, Case{3, 3}, Case{3, -1}, Case{1000000, 1000000}}) {
        SCOPED_TRACE(std::to_string(c.paper_kind) + "/" + std::to_string(c.cartridge));
        device().m_paper_kind = c.paper_kind;
        device().m_cartridge_option = c.cartridge;
        RASTER_Engine_Job_Block job;
        device().fill_job_block(job);
        EXPECT_EQ(device().m_mode_index, -1);
        expect_fields(bytes_of(job), {{0, 2, 4}, {4, 4, 0}, {8, 4, 0}, {12, 4, 0}, {60, 4, 0}, {72, 4, 0}, {100, 4, 0}});
        RASTER_Engine_Color_Block color;
        device().fill_color_block(color);
        EXPECT_EQ(color.color_mode_record, nullptr);
        RASTER_Engine_Page_Block page;
        // Colour output off, so each case also checks the grey page path.
        device().m_color_output = 0;
        device().fill_page_block(page);
        EXPECT_EQ(page.color_correction, 0);
    }
    // The loop leaves paper kind and cartridge at 1000000, so colour output with mode 2 and gamma
    // 3 still has no row, and both fields stay 0.
    device().m_color_output = 1;
    device().m_color_correct_mode = 2;
    device().m_current_advanced[RASTER_Driver::ADVANCED_GAMMA] = 3;
    RASTER_Engine_Page_Block page;
    device().fill_page_block(page);
    EXPECT_EQ(page.color_correction, 0);
    EXPECT_EQ(page.gamma, 0);
}

}  // namespace
