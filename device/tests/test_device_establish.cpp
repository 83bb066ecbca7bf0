/*
 * Checks the raster device's set-up: the float-to-int32 rounding helper, the establish step that
 * turns the printable area into dots and sizes the raster, and the palette and image action that
 * configure chooses. Each fixture test first changes the host definition or its custom keys
 * (media, colour depth, resolution, background), then calls configure() and, where the geometry
 * matters, establish(). The device reads everything from the definition it holds after configure,
 * so later changes must be made to that definition. Failures are checked through the thrown
 * error's id, label, detail and source unit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "device/draw_callbacks.h"
#include "device/plot_state.h"
#include "device/raster_round.h"
#include "device/tests/device_fixture.h"
#include "shared/custom_config_keys.h"

namespace {

// Source unit text that every error raised by the device is expected to carry, compared as a whole
// string.
constexpr const wchar_t* RASTER_UNIT = L"$Workfile: raster $ $Revision: 37 $";
// Saturation bounds: a float beyond the int32 range, or an infinity, must round to these.
constexpr std::int32_t INT32_LIMIT_MAX = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t INT32_LIMIT_MIN = std::numeric_limits<std::int32_t>::min();

// Casts any draw callback to the common action pointer type so it can be compared with the
// function the device installed; the result is only compared, never called.
HT_Action_Function as_action(auto function) { return reinterpret_cast<HT_Action_Function>(function); }

// Halves round toward plus infinity (-0.5 gives 0, -2.5 gives -2, but -2.51 gives -3). Values
// beyond int32 and infinities saturate, and NaN gives 0. 42.519684 is 3 mm at 360 dpi (3 / 25.4 ×
// 360), which the establish tests need rounded to 43. 4194304.5 and 8388607.5 are halves that a
// float can still hold exactly.
TEST(Raster_Plotter_Round, RoundsHalvesUpwardFromTheFloatsBits) {
    const struct {
        float value;
        std::int32_t expected;
    } cases[] = {
        {0.0f, 0},          {-0.0f, 0},         {0.49f, 0},          {-0.49f, 0},         {0.5f, 1},
        {-0.5f, 0},         {1.5f, 2},          {-1.5f, -1},         {2.5f, 3},           {-2.5f, -2},
        {-2.51f, -3},       {2.49f, 2},         {1e-40f, 0},         {4194304.5f, 4194305}, {-4194304.5f, -4194304},
        {8388607.5f, 8388608}, {16777216.0f, 16777216}, {1073741824.0f, 1073741824},
        {3019.0f, 3019},    {42.519684f, 43},   {-2147483648.0f, INT32_LIMIT_MIN},
        {3e9f, INT32_LIMIT_MAX}, {-3e9f, INT32_LIMIT_MIN}, {INFINITY, INT32_LIMIT_MAX}, {-INFINITY, INT32_LIMIT_MIN},
        {NAN, 0},
    };
    for (const auto& c : cases) {
        // Preset to a value no case expects, so a call that leaves the output unwritten shows up
        // as a mismatch.
        std::int32_t result = 12345;
        raster_plotter_round(&c.value, &result);
        EXPECT_EQ(result, c.expected) << c.value;
        // Cross-checks against floor(x + 0.5), but only for finite values inside the int32 range.
        // -2147483648.0f fails the strict test and is checked only against its listed result. The
        // sum is done in double so that the reference itself is not rounded by float addition.
        if (std::abs(c.value) < 2147483648.0f && !std::isnan(c.value)) {
            EXPECT_EQ(result, static_cast<std::int32_t>(std::floor(static_cast<double>(c.value) + 0.5))) << c.value;
        }
    }
}

class Device_Establish : public Device_Fixture {
protected:
    // Reaches the host definition's entry for one colour depth and resolution, so a test can
    // change its dpi before configure copies the definition into the device.
    HT_Smart_Pointer<HT_Resolution> host_resolution(Color_Depth depth, Resolution resolution) {
        return host_definition()
            .get_plotter_capabilities()
            ->get_res_color_mem_capabilities()
            ->get_color_depth_entry(depth)
            ->get_resolution(resolution);
    }
};

// A 3 to 213 by 3 to 294 mm area at 360 dpi gives x0 = 43 and x1 = 3019, so the engine row width
// is 3019 - 43 = 2976. The raster width is 2985, nine dots more, and the renderer window takes the
// raster width and height as its size.
TEST_F(Device_Establish, TurnsThePrintableAreaIntoDotsAndSizesTheRaster) {
    set_media(L"P0", L"A4_Roll_Paper_Portrait", HT_Printable_Area{3.0f, 213.0f, 3.0f, 294.0f});
    configure();
    // Returns 0 on success; the other tests use the fixture's establish() helper.
    EXPECT_EQ(device().establish_all(), 0);
    const RASTER_Driver& d = device();
    // The A4 roll media description is resolution based here; a later test clears that flag to
    // show the other path.
    EXPECT_EQ(d.m_resolution_based, 1);
    EXPECT_EQ(d.m_dpi, 360);
    // x0 = 43, x1 = 3019; y0 = 43, y1 = round(294 / 25.4 x 360) = 4167.
    EXPECT_FLOAT_EQ(d.m_printable_area[0], 3.0f / 25.4f * 360.0f);
    EXPECT_EQ(d.m_engine_row_width, 2976);
    EXPECT_EQ(d.m_raster_width, 2985);
    EXPECT_EQ(d.m_raster_height, 4167 - 43 - 1 + 1);
    EXPECT_EQ(d.m_origin_x, 0);
    EXPECT_EQ(d.m_origin_y, 0);

    HT_Renderer_Options& working = device().working_renderer_options();
    EXPECT_EQ(working.window_size(), (HT_Int_XY{2985, 4124}));
    EXPECT_EQ(working.pattern_scale(), 180.0f);
    EXPECT_EQ(working.color_system(), 0);
    EXPECT_FALSE(device().plotter_options().fat_dots_as_squares());
}

// x takes the x resolution and y the y resolution: a 3 to 213 by 3 to 294 mm area gives
// 43 to 3019 dots across at 360 dpi and 85 to 6038 at 720; 43 to 4167 dots down at 360 and
// 85 to 8334 at 720.
TEST_F(Device_Establish, ScalesXAndYEachByItsOwnResolution) {
    // m_dpi follows the x resolution. At 720 dpi across, x runs from 85 to 6038, giving a row
    // width of 5953. At 720 dpi down, y runs from 85 to 8334, giving a height of 8334 - 85 = 8249.
    const struct {
        float x_dpi, y_dpi;
        std::int32_t dpi, engine_row_width, raster_width, raster_height;
    } cases[] = {
        {360.0f, 720.0f, 360, 2976, 2985, 8249},
        {720.0f, 360.0f, 720, 5953, 5962, 4124},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x_dpi) + " x " + std::to_string(c.y_dpi));
        // Sets the dpi on the 256-colour, 360-dpi entry; configure then takes these values into
        // the device.
        host_resolution(COLORS_256, DPI_360)->set_resolution(c.x_dpi, c.y_dpi);
        set_media(L"P0", L"A4_Roll_Paper_Portrait", HT_Printable_Area{3.0f, 213.0f, 3.0f, 294.0f});
        configure();
        establish();
        const RASTER_Driver& d = device();
        EXPECT_EQ(d.m_dpi, c.dpi);
        EXPECT_FLOAT_EQ(d.m_printable_area[1], 213.0f / 25.4f * c.x_dpi);
        EXPECT_FLOAT_EQ(d.m_printable_area[3], 294.0f / 25.4f * c.y_dpi);
        EXPECT_EQ(d.m_engine_row_width, c.engine_row_width);
        EXPECT_EQ(d.m_raster_width, c.raster_width);
        EXPECT_EQ(d.m_raster_height, c.raster_height);
    }
}

// With the Resolution_Based description's flag cleared, the millimetre values are used as dots
// without scaling and m_dpi reads 100. The top and bottom round separately: 5.4 becomes 5 and
// 300.6 becomes 301.
TEST_F(Device_Establish, TakesTheAreaAsItStandsForAMediaThatIsNotResolutionBased) {
    host_definition().get_plotter_capabilities()->get_media_capabilities()->descriptions()
        .find(L"Resolution_Based")->set_resolution_flag(0);
    set_media(L"P0", L"A4_Roll_Paper_Portrait", HT_Printable_Area{3.0f, 213.0f, 5.4f, 300.6f});
    configure();
    establish();
    EXPECT_EQ(device().m_dpi, 100);
    EXPECT_EQ(device().m_printable_area[1], 213.0f);
    EXPECT_EQ(device().m_engine_row_width, 211);  // 213 - 3, without the minus one
    EXPECT_EQ(device().m_raster_width, 220);
    EXPECT_EQ(device().m_raster_height, 297);     // 301 - 5 + 1
}

// Each advanced key gets its own resolution as its value at that resolution's slot, so the value
// read back shows which set was chosen.
TEST_F(Device_Establish, ChoosesTheDotActionAndTheAdvancedSetByResolution) {
    for (const auto& key : {RASTER_KEYS_GAMMA, RASTER_KEYS_INK_DENSITY}) {
        set_long(key.at_360, 360);
        set_long(key.at_720, 720);
    }
    const struct {
        float dpi;
        HT_Action_Function dot;
        std::int32_t advanced;
    } cases[] = {
        {360.0f, as_action(raster_plotter_draw_dci_dot), 360},
        {400.9f, as_action(raster_plotter_draw_dci_dot), 720},
        {401.0f, as_action(raster_plotter_draw_over400dpi_dci_dot), 720},
        {720.0f, as_action(raster_plotter_draw_over400dpi_dci_dot), 720},
        {300.0f, as_action(raster_plotter_draw_dci_dot), 720},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        host_resolution(COLORS_256, DPI_360)->set_resolution(c.dpi, c.dpi);
        configure();
        establish();
        EXPECT_EQ(device().m_dpi, static_cast<std::int32_t>(c.dpi));
        EXPECT_EQ(device().action(ACTION_DRAW_DCI_DOT).function, c.dot);
        EXPECT_EQ(device().action(ACTION_DRAW_DCI_DOT).enabled, 1);
        EXPECT_EQ(device().m_current_advanced[RASTER_Driver::ADVANCED_GAMMA], c.advanced);
        EXPECT_EQ(device().m_current_advanced[RASTER_Driver::ADVANCED_INK_DENSITY], c.advanced);
    }
}

// A bitonal row format is 1 when no background is set or the background is exactly black; any
// other value, even 0x000100, gives 3.
TEST_F(Device_Establish, GivesBitonalRowsTheFormatOfTheBackground) {
    choose_color_depth(BITONAL, DPI_360);
    const struct {
        bool background_set;
        std::int32_t background;
        std::int32_t format;
    } cases[] = {{false, 0, 1}, {true, 0x000000, 1}, {true, 0x000100, 3}, {true, 0xFFFFFF, 3}};
    for (const auto& c : cases) {
        // Removes the previous case's background key, so that a case without one really has none.
        host_configuration().get_custom_configuration()->items().clear();
        if (c.background_set)
            set_long(RASTER_KEY_BACK_COLOR, c.background);
        configure();
        establish();
        EXPECT_EQ(device().working_renderer_options().bitonal_format().format, c.format) << std::hex << c.background;
    }
}

// Each case removes one thing that establish needs. Every such gap is reported as the same
// HT_Error 101 from establish_configuration.
TEST_F(Device_Establish, ReportsEachMissingPartOfTheConfiguration) {
    const struct {
        const char* name;
        void (*break_definition)(HT_Plotter_Definition&);
    } cases[] = {
        {"no media size of the media name",
         [](HT_Plotter_Definition& d) { d.get_plotter_configuration()->get_media_configuration()->set_media_name(L"Z9"); }},
        {"no media description",
         [](HT_Plotter_Definition& d) { d.get_plotter_capabilities()->get_media_capabilities()->descriptions().clear(); }},
        {"no ResColorMem capabilities",
         [](HT_Plotter_Definition& d) { d.get_plotter_capabilities()->set_res_color_mem_capabilities(nullptr); }},
        {"no ResColorMem configuration",
         [](HT_Plotter_Definition& d) { d.get_plotter_configuration()->set_res_color_mem_configuration(nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        configure();
        // The damage goes into the device's own definition after configure, because configure
        // gives the device a fresh copy of the host definition, and establish reads that copy.
        c.break_definition(*device().plotter_definition());
        try {
            establish();
            ADD_FAILURE() << "no error";
        } catch (const HT_Error& error) {
            EXPECT_EQ(error.id(), 101);
            EXPECT_STREQ(error.label(), L"RASTER_Driver::establish_configuration");
            EXPECT_STREQ(error.detail(), L"raster");
            EXPECT_STREQ(error.source_unit(), RASTER_UNIT);
        }
    }
}

class Device_Palette : public Device_Fixture {};

// The key's low byte becomes the first colour component: 0x204060 gives {0x60, 0x40, 0x20}.
// Entries 1 to 216 are a 6×6×6 cube in steps of 51, with the last component varying fastest. From
// 217 the grey ramp climbs by 7 per entry, capped at 255: 218 is 7, 252 is 35 × 7 = 245, 254 would
// be 259 and holds 255.
TEST_F(Device_Palette, HoldsBackgroundColourCubeAndGreyRampForIndexedColour) {
    set_long(RASTER_KEY_BACK_COLOR, 0x204060);
    configure();
    const HT_Palette& palette = device().m_palette;
    EXPECT_EQ(palette.entry(0), (HT_RGBA{0x60, 0x40, 0x20, 255}));
    EXPECT_EQ(palette.entry(1), (HT_RGBA{0, 0, 0, 255}));
    EXPECT_EQ(palette.entry(2), (HT_RGBA{0, 0, 51, 255}));
    EXPECT_EQ(palette.entry(216), (HT_RGBA{255, 255, 255, 255}));
    const struct {
        int entry;
        std::uint8_t grey;
    } ramp[] = {{217, 0}, {218, 7}, {252, 245}, {253, 252}, {254, 255}, {255, 255}};
    for (const auto& r : ramp)
        EXPECT_EQ(palette.entry(r.entry), (HT_RGBA{r.grey, r.grey, r.grey, 255})) << r.entry;
    // For indexed colour, the global index table must hold the same RGB as each of the 256 palette
    // entries.
    for (int i = 0; i < 256; ++i) {
        const HT_RGBA c = palette.entry(i);
        EXPECT_EQ(raster_index_rgb_table[i].r, c.r) << i;
        EXPECT_EQ(raster_index_rgb_table[i].g, c.g) << i;
        EXPECT_EQ(raster_index_rgb_table[i].b, c.b) << i;
    }
    EXPECT_EQ(device().renderer_options().palette().entry(254), palette.entry(254));
    EXPECT_EQ(device().m_color_system, 0);
    EXPECT_EQ(device().working_renderer_options().color_system(), 0);
    EXPECT_EQ(device().action(ACTION_DRAW_INDEX8_IMAGE).function, as_action(raster_plotter_draw_index8_image));
    EXPECT_EQ(device().action(ACTION_DRAW_RGB32_IMAGE).enabled, 0);
    EXPECT_EQ(device().action(ACTION_DRAW_BITONAL_IMAGE).enabled, 0);
}

// Each colour depth selects a colour system and the one image action that matches it. Only indexed
// colour (system 0) writes the global index table.
TEST_F(Device_Palette, InstallsTheImageActionOfTheColourSystem) {
    const struct {
        Color_Depth depth;
        std::int32_t color_system;
        int action;
        HT_Action_Function function;
        bool table_filled;
    } cases[] = {
        {RGB_COLORS, 1, ACTION_DRAW_RGB32_IMAGE, as_action(raster_plotter_draw_rgb32_image), false},
        {BITONAL, 2, ACTION_DRAW_BITONAL_IMAGE, as_action(raster_plotter_draw_bitonal_image), false},
        {GREYS_256, 0, ACTION_DRAW_INDEX8_IMAGE, as_action(raster_plotter_draw_index8_image), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color_system);
        // The table is pre-filled with {1, 2, 3}, so an unwritten table still shows red 1 at entry
        // 217, where a filled one holds grey 0.
        for (auto& entry : raster_index_rgb_table)
            entry = {1, 2, 3};
        choose_color_depth(c.depth, DPI_360);
        configure();
        EXPECT_EQ(device().m_color_system, c.color_system);
        EXPECT_EQ(device().action(c.action).function, c.function);
        EXPECT_EQ(raster_index_rgb_table[217].r, c.table_filled ? 0 : 1) << "the index table is the palette's only for indexed colour";
    }
}

// A bitonal palette still holds the background at entry 0 and the same grey ramp as the indexed
// one.
TEST_F(Device_Palette, ABitonalPaletteHasBackgroundAndGreyRamp) {
    choose_color_depth(BITONAL, DPI_360);
    set_long(RASTER_KEY_BACK_COLOR, 0xFFFFFF);
    configure();
    EXPECT_EQ(device().m_palette.entry(0), (HT_RGBA{255, 255, 255, 255}));
    EXPECT_EQ(device().m_palette.entry(254), (HT_RGBA{255, 255, 255, 255}));
    EXPECT_EQ(device().m_palette.entry(218), (HT_RGBA{7, 7, 7, 255}));
    EXPECT_EQ(device().renderer_options().palette().entry(0), device().m_palette.entry(0));
}

// Both failures come out of configure as HT_Severe_Error 102: a refused palette install, or a
// colour system of 7 on the 256-colour entry the device uses by default.
TEST_F(Device_Palette, ReportsAFailedInstallAndAnUnknownColourSystem) {
    struct Case {
        const char* name;
        bool fail_install;
        std::int32_t color_system;
        const wchar_t* label;
        const wchar_t* detail;
    } cases[] = {
        {"the host palette refuses the cube", true, 0, L"RASTER_Driver::spd_initialize_palette",
         L"Host palette install failure"},
        {"a colour system of 7", false, 7, L"raster_plotter_draw_dci_dot", L"Invalid color system or palette depth"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host_definition().get_plotter_capabilities()->get_res_color_mem_capabilities()->get_color_depth_entry(COLORS_256)
            ->set_color_system(c.color_system);
        ht_test::fail_palette_install(c.fail_install);
        try {
            configure();
            ADD_FAILURE() << "no error";
        } catch (const HT_Severe_Error& error) {
            EXPECT_EQ(error.id(), 102);
            EXPECT_STREQ(error.label(), c.label);
            EXPECT_STREQ(error.detail(), c.detail);
            EXPECT_STREQ(error.source_unit(), RASTER_UNIT);
        }
        // Stops the injected install failure before the checks and the next case, so that later
        // configure calls can succeed.
        ht_test::fail_palette_install(false);
        // Even when configure throws, the working renderer options already hold the colour system
        // that was read.
        EXPECT_EQ(device().working_renderer_options().color_system(), c.color_system);
    }
}

}  // namespace
