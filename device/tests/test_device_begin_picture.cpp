/*
 * Tests what begin of picture leaves in a device prepared through the fixture: the raster of each
 * colour system, the serial number, the grey print table, the substitution indices, the picture's
 * settings and output, and the failures begin raises. The failures covered are a missing engine, a
 * raster that cannot be made, an unknown colour system and settings outside the engine tables.
 * Each failure is caught by begin_failure_detail, which checks the error's id, label and source
 * unit and returns its detail for comparison. Most tests change the host configuration or device
 * fields between establish and begin, so the values checked are those begin computes.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "device/page_raster_check.h"
#include "device/plot_state.h"
#include "device/tests/device_fixture.h"
#include "platform/imaging/imaging_test_controls.h"
#include "platform/imaging/rgb_palette_model.h"
#include "platform/win/windows.h"
#include "plugin/tests/deep_folder.h"
#include "shared/custom_config_keys.h"

namespace {

constexpr const wchar_t* BEGIN_PICTURE = L"RASTER_Driver::begin_picture";
constexpr const wchar_t* RASTER_UNIT = L"$Workfile: raster $ $Revision: 37 $";

using Rgb = RASTER_Driver::Rgb;

// Compares only r, g and b of an entry of the global raster_index_rgb_table, which begin fills
// from the device palette.
bool table_holds(int i, Rgb c) {
    return raster_index_rgb_table[i].r == c.r && raster_index_rgb_table[i].g == c.g && raster_index_rgb_table[i].b == c.b;
}

// Runs a begin that must fail with the device-initialisation error and answers its detail.
template <class Begin>
std::wstring begin_failure_detail(Begin begin, const wchar_t* label) {
    // A begin that does not throw fails the test and returns "(none)", which matches no expected
    // detail, so the caller's comparison fails as well.
    try {
        begin();
        ADD_FAILURE() << "no error";
    } catch (const HT_Severe_Error& error) {
        EXPECT_EQ(error.id(), 102);
        EXPECT_STREQ(error.label(), label);
        EXPECT_STREQ(error.source_unit(), RASTER_UNIT);
        // The detail is copied into the returned string while the caught error still exists.
        return error.detail();
    }
    return L"(none)";
}

class Begin_Picture : public Device_Fixture {
protected:
    // Splits prepare() so that a test can change the device between establish and begin.
    void configure_and_establish() {
        configure();
        establish();
    }
    // An ASSERT inside this void helper ends only the helper on failure, not the calling test.
    void set_palette(int i, Rgb c) { ASSERT_TRUE(device().m_palette.set_entry(i, HT_RGBA{c.r, c.g, c.b, 255})); }
};

TEST_F(Begin_Picture, PreparesTheRasterTheSettingsAndTheOutputOfThePicture) {
    set_media(L"P2", L"A4_Sheet", A4_ROLL_AREA, 3);
    configure_and_establish();
    RASTER_Driver& d = device();
    // The global output driver and the write-failed flag are set beforehand so that the checks
    // below show begin clearing both.
    raster_current_output_driver = &d;
    d.m_write_failed = 1;
    begin();
    EXPECT_EQ(d.m_progress, &progress());
    EXPECT_EQ(raster_current_output_driver, nullptr);
    // From the value 1 that establish leaves, one begin gives 2.
    EXPECT_EQ(d.m_serial_number, 2);
    EXPECT_EQ(d.m_write_failed, 0);
    ASSERT_NE(d.m_raster.image(), nullptr);
    EXPECT_NE(d.m_raster.image_access(), nullptr);
    EXPECT_EQ(d.m_raster.width(), d.m_raster_width + 1);
    EXPECT_EQ(d.m_raster.height(), d.m_raster_height + 1);
    ASSERT_NE(d.m_plotter_io->get_document_info(), nullptr);
    EXPECT_STREQ(d.m_plotter_io->get_document_info()->name(), L"drawing");
    // Source "P2" gives paper source 2, and the copy count 3 from set_media is carried into the
    // device.
    EXPECT_EQ(d.m_paper_source, 2);
    EXPECT_EQ(d.m_media_index, 0);
    EXPECT_EQ(d.m_color_output, 1);
    EXPECT_EQ(d.m_copy_count, 3);
}

TEST_F(Begin_Picture, MakesTheRasterOfTheColourSystem) {
    const struct {
        const char* name;
        Color_Depth depth;
        std::int32_t depth_value;  // written into the entry; 0 keeps the file's
        std::int32_t kinds[3];
        Imaging::PixelType pixels;
        std::int32_t palette_grey, rgb_grey;
    } cases[] = {
        {"indexed colour", COLORS_256, 0, {1, 1, 3}, Imaging::PixelType::Bits8, 0, 0},
        {"indexed grey", GREYS_256, 0, {1, 1, 3}, Imaging::PixelType::Bits8, 1, 0},
        {"32-bit colour", RGB_COLORS, 0, {3, 3, 3}, Imaging::PixelType::Bits32, 0, 0},
        {"32-bit grey", RGB_COLORS, -256, {3, 3, 3}, Imaging::PixelType::Bits32, 0, 1},
        {"1-bit", BITONAL, 0, {0, 0, 3}, Imaging::PixelType::Bits1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Writing -256 into the RGB entry turns the 32-bit case into grey, with raster_rgb_grey
        // becoming 1. Each case changes the shared definition, so the value stays for later cases;
        // only the 1-bit case follows, and it uses a different entry.
        if (c.depth_value != 0)
            host_definition().get_plotter_capabilities()->get_res_color_mem_capabilities()
                ->get_color_depth_entry(c.depth)->set_color_depth(c.depth_value);
        choose_color_depth(c.depth, DPI_360);
        // Both globals are set to 7 first, so a begin that leaves them untouched fails the checks.
        raster_palette_grey = raster_rgb_grey = 7;
        // prepare() runs again on the same device in every case, so each begin makes the raster of
        // that case's depth.
        prepare();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(device().m_raster_kinds[i], c.kinds[i]) << i;
        ASSERT_NE(device().m_raster.image(), nullptr);
        EXPECT_EQ(device().m_raster.image()->pixelType(), c.pixels);
        EXPECT_EQ(device().m_raster.image()->pixelAt(10, 10), 0u);
        EXPECT_EQ(raster_palette_grey, c.palette_grey);
        EXPECT_EQ(raster_rgb_grey, c.rgb_grey);
    }
}

TEST_F(Begin_Picture, PrintsGreyPaletteColoursAsTheirGreyButKeepsThemInTheRasterPalette) {
    choose_color_depth(GREYS_256, DPI_360);
    configure_and_establish();
    set_palette(5, {200, 100, 50});
    begin();
    // The palette colour (200, 100, 50) prints as grey (200·30 + 100·59 + 50·11) / 100 = 12450 /
    // 100 = 124.
    EXPECT_TRUE(table_holds(5, {124, 124, 124}));
    EXPECT_TRUE(table_holds(218, {7, 7, 7}));
    EXPECT_TRUE(table_holds(216, {255, 255, 255}));
    // The raster's own palette model still holds the unconverted colour at index 5; only the print
    // table is turned to grey.
    const auto* model = dynamic_cast<const Imaging::RgbPaletteModel*>(&device().m_raster.image()->dataModel());
    ASSERT_NE(model, nullptr);
    const Imaging::RgbColor packed = model->entry(5);
    EXPECT_EQ(packed.red, 200);
    EXPECT_EQ(packed.green, 100);
    EXPECT_EQ(packed.blue, 50);
    EXPECT_EQ(packed.alpha, 255);
}

TEST_F(Begin_Picture, NeverGivesThePictureTheSerialNumberZero) {
    const struct {
        std::int32_t before, after;
    } cases[] = {{1, 2}, {-2, -1}, {-1, 1}, {INT_MAX, INT_MIN}};
    configure_and_establish();
    for (const auto& c : cases) {
        // Each case sets the serial number just before its own begin, so cases do not depend on
        // each other: -1 skips 0 and goes to 1, and INT_MAX wraps to INT_MIN.
        device().m_serial_number = c.before;
        begin();
        EXPECT_EQ(device().m_serial_number, c.after) << c.before;
    }
}

// One begin's substitution inputs and the indices expected afterwards. Every index is preset to
// 99, so an expected 99 means begin left that index alone.
struct Substitution_Case {
    const char* name;
    Device_Fixture::Color_Depth depth;
    std::vector<std::pair<int, Rgb>> palette;  // entries changed after the palette set-up
    std::int32_t change_color, draw_to_black;
    std::int32_t convert[3];
    Rgb compare[3], swap[3];
    std::int32_t expected[7];                  // compare 1-3, swap 1-3, Draw2Black; 99 = untouched
    std::vector<std::pair<int, Rgb>> table = {};  // table entries expected afterwards
};

TEST_F(Begin_Picture, FindsTheSubstitutionIndices) {
    using enum Device_Fixture::Color_Depth;
    constexpr Rgb C1{1, 2, 3}, C2{7, 8, 9}, S{4, 5, 6}, NONE{}, WHITE{255, 255, 255}, RED{255, 0, 0};
    // A palette entry holding a colour to be replaced keeps the table entry it had: here the
    // colour cube's, from the palette set-up.
    constexpr Rgb CUBE_10{0, 51, 153};
    // Tracing the first case: C1 sits at palette 5 and 9, so compare index 1 is 5, the lower of
    // the two. S is in neither the palette nor the table, so it is written at 5; swap index 1 is
    // also 5 and table entry 5 becomes S. The second and third pairs are not converted and stay
    // -1, and Draw2Black keeps 99 because draw_to_black is 0.
    const Substitution_Case cases[] = {
        {"the lowest palette index of the compare colour; a swap colour found nowhere is written there",
         COLORS_256, {{5, C1}, {9, C1}}, 1, 0, {1, 0, 0}, {C1}, {S}, {5, -1, -1, 5, -1, -1, 99}, {{5, S}}},
        {"the highest table index of the swap colour", COLORS_256, {{10, C1}, {3, S}, {200, S}}, 1, 0, {1, 0, 0},
         {C1}, {S}, {10, -1, -1, 200, -1, -1, 99}, {{3, S}, {200, S}, {10, CUBE_10}}},
        {"a later substitution sees the swap colour an earlier one wrote", COLORS_256, {{40, C1}, {50, C2}}, 1, 0,
         {1, 1, 0}, {C1, C2}, {S, S}, {40, 50, -1, 40, 40, -1, 99}, {{40, S}}},
        {"a compare colour the palette lacks gives no indices", COLORS_256, {}, 1, 0, {1, 0, 1}, {C1, NONE, RED},
         {S, NONE, S}, {-1, -1, 181, -1, -1, 181, 99}, {{181, S}}},
        // (10, 200, 30) prints as grey (300 + 11800 + 330) / 100 = 124, which the table lacks;
        // (0, 0, 255) as 28, the grey ramp's entry 221 (and the colour cube's blue below it).
        {"a grey page writes a replacement colour found nowhere as its grey level", GREYS_256, {{5, C1}}, 1, 0,
         {1, 0, 0}, {C1}, {{10, 200, 30}}, {5, -1, -1, 5, -1, -1, 99}, {{5, {124, 124, 124}}}},
        {"a grey page finds a replacement colour by its grey level", GREYS_256, {{5, C1}}, 1, 0, {1, 0, 0}, {C1},
         {{0, 0, 255}}, {5, -1, -1, 221, -1, -1, 99}, {{5, {1, 1, 1}}, {221, {28, 28, 28}}}},
        {"everything to black takes the lowest black entry", COLORS_256, {}, 1, 1, {0, 0, 0}, {}, {},
         {-1, -1, -1, 99, 99, 99, 0}},
        {"everything to black without a black entry takes index 1", COLORS_256, {{0, WHITE}, {1, WHITE}, {217, WHITE}},
         1, 1, {0, 0, 0}, {}, {}, {-1, -1, -1, 99, 99, 99, 1}},
        {"no conversion computes nothing", COLORS_256, {{5, C1}}, 0, 0, {1, 0, 0}, {C1}, {S},
         {-1, -1, -1, 99, 99, 99, 99}},
        {"32-bit colour computes nothing", RGB_COLORS, {}, 1, 0, {1, 0, 0}, {NONE}, {S}, {-1, -1, -1, 99, 99, 99, 99}},
        {"1-bit computes nothing", BITONAL, {}, 1, 1, {0, 0, 0}, {}, {}, {-1, -1, -1, 99, 99, 99, 99}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        choose_color_depth(c.depth, DPI_360);
        // Each case configures and establishes the same device again, and its palette entries are
        // then written over the palette that establish set up.
        configure_and_establish();
        for (const auto& [i, color] : c.palette)
            set_palette(i, color);
        RASTER_Driver& d = device();
        d.m_change_color = c.change_color;
        d.m_draw_to_black = c.draw_to_black;
        for (int k = 0; k < 3; ++k) {
            d.m_convert_color[k] = c.convert[k];
            d.m_compare_rgb[k] = c.compare[k];
            d.m_swap_rgb[k] = c.swap[k];
        }
        // Presetting every index to 99 tells apart the indices begin left from those it set to -1.
        for (std::int32_t& index : d.m_substitution_index)
            index = 99;
        begin();
        // All SUBSTITUTION_INDEX_COUNT indices are checked against the seven expected values, in
        // the order compare 1-3, swap 1-3, Draw2Black.
        for (int i = 0; i < RASTER_Driver::SUBSTITUTION_INDEX_COUNT; ++i)
            EXPECT_EQ(d.m_substitution_index[i], c.expected[i]) << "index " << i;
        for (const auto& [i, color] : c.table)
            EXPECT_TRUE(table_holds(i, color)) << "table entry " << i;
    }
}

TEST_F(Begin_Picture, ShowsAMissingEngineOnceAPictureAndRunsNoSettingsOperation) {
    // An empty drv folder beside a fake program path gives an engine folder that exists but holds
    // no engine.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "begin-picture-no-engine";
    std::filesystem::create_directories(folder / "drv");
    win::set_program_path((folder / "plothost").wstring());
    std::vector<win::Message_Box> boxes;
    // The sink records each message box instead of showing it and answers OK.
    win::Message_Box_Sink previous = win::set_message_box_sink([&](const win::Message_Box& box) {
        boxes.push_back(box);
        return IDOK;
    });
    configure_and_establish();
    // The odd copy count and the raised write flag show that the failed begin changes neither.
    device().m_copy_count = -7;
    device().m_write_failed = 1;
    for (int picture = 1; picture <= 2; ++picture) {
        // Each picture fails with an empty detail and adds exactly one box, so the message appears
        // once per picture rather than once per device.
        EXPECT_EQ(begin_failure_detail([&] { begin(); }, BEGIN_PICTURE), L"");
        ASSERT_EQ(boxes.size(), static_cast<std::size_t>(picture));
        EXPECT_EQ(boxes.back().owner, nullptr);
        EXPECT_EQ(boxes.back().text, L"QRNMOD12.DLL has not been installed.");
        EXPECT_EQ(boxes.back().caption, L"Serious CAD error");
        EXPECT_EQ(boxes.back().type, MB_ICONERROR | MB_OK);
    }
    EXPECT_EQ(device().m_copy_count, -7);
    EXPECT_EQ(device().m_write_failed, 1);
    // Unlike the failures for the raster and the settings, this one leaves the page raster in
    // place.
    EXPECT_NE(device().m_raster.image(), nullptr) << "the raster is kept";
    // The sink and the folder are restored only when no ASSERT above has ended the test early.
    win::set_message_box_sink(previous);
    std::filesystem::remove_all(folder);
}

// A host program in a folder too long for the split has no engine folder: the engine counts
// as not installed, even with one beside the program, and one planted in the current folder
// is never taken in its place.
TEST_F(Begin_Picture, AHostInADeepFolderFindsNoEngineAndTakesNoneFromTheCurrentFolder) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "begin-picture-deep-host";
    const std::filesystem::path engine = std::filesystem::path(HOST_ROOT) / "bin" / "drv" / "QRNMOD12.DLL";
    // Engine copies are planted beside the deep program, in the current folder's drv and in the
    // current folder itself.
    const std::filesystem::path deep = make_deep_folder(root / "host");
    std::filesystem::create_directories(deep / "drv");
    std::filesystem::copy_file(engine, deep / "drv" / "QRNMOD12.DLL");
    std::filesystem::create_directories(root / "current" / "drv");
    std::filesystem::copy_file(engine, root / "current" / "drv" / "QRNMOD12.DLL");
    std::filesystem::copy_file(engine, root / "current" / "QRNMOD12.DLL");
    win::set_program_path((deep / "plothost").wstring());
    std::vector<win::Message_Box> boxes;
    win::Message_Box_Sink previous = win::set_message_box_sink([&](const win::Message_Box& box) {
        boxes.push_back(box);
        return IDOK;
    });
    {
        // Inside this block the test runs from root/current, where two engine copies sit.
        Current_Folder_Scope current(root / "current");
        configure_and_establish();
        // Establish leaves the engine folder empty for a program this deep, so none of the copies
        // is found.
        EXPECT_STREQ(raster_engine_folder, L"");
        EXPECT_EQ(begin_failure_detail([&] { begin(); }, BEGIN_PICTURE), L"");
    }
    // One failing begin gives one box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.back().text, L"QRNMOD12.DLL has not been installed.");
    win::set_message_box_sink(previous);
    std::filesystem::remove_all(root);
}

TEST_F(Begin_Picture, ReleasesARasterThatCannotBeCreated) {
    const struct {
        const char* name;
        HT_Printable_Area area;
    } cases[] = {
        {"a page too large for any image", {0.0f, 1.0e6f, 0.0f, 1.0e6f}},
        {"a printable area turned inside out", {200.0f, 3.0f, 3.0f, 200.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_media(L"P0", L"A4_Roll_Paper_Portrait", c.area);
        configure_and_establish();
        // Both areas fail with the same creation detail, and begin releases the image together
        // with its access.
        EXPECT_EQ(begin_failure_detail([&] { begin(); }, BEGIN_PICTURE), L"Image Engine main image creation failure");
        EXPECT_EQ(device().m_raster.image(), nullptr);
        EXPECT_EQ(device().m_raster.image_access(), nullptr);
    }
}

TEST(Page_Raster_Check, ReleasesARasterThatFailsACheck) {
    Raster_Buffer released;
    // A buffer that was never created fails with the creation detail.
    EXPECT_EQ(begin_failure_detail([&] { raster_check_page_raster(released); }, BEGIN_PICTURE),
              L"Image Engine main image creation failure");

    Raster_Buffer invalid;
    invalid.create(100, 100, Raster_Buffer::KIND_32_BIT, Raster_Buffer::KIND_32_BIT, 3);
    // The write is made while tile allocation is set to fail, which the ASSERT confirms left the
    // image invalid; the setting is put back to 0 straight after.
    Imaging::testing::failTileAllocationAfter(1);
    invalid.put32(5, 5, 0xFFu);
    Imaging::testing::failTileAllocationAfter(0);
    ASSERT_FALSE(invalid.image()->isValid());
    EXPECT_EQ(begin_failure_detail([&] { raster_check_page_raster(invalid); }, BEGIN_PICTURE),
              L"Image Engine: Image is invalid");
    // The failed check also released the buffer it checked.
    EXPECT_EQ(invalid.image(), nullptr);
    EXPECT_EQ(invalid.image_access(), nullptr);

    Raster_Buffer valid;
    valid.create(100, 100, Raster_Buffer::KIND_8_BIT, Raster_Buffer::KIND_8_BIT, 3);
    // A valid 8-bit buffer passes and keeps its image.
    EXPECT_NO_THROW(raster_check_page_raster(valid));
    EXPECT_NE(valid.image(), nullptr);
}

TEST_F(Begin_Picture, RefusesAnUnknownColourSystemBeforeMakingARaster) {
    configure_and_establish();
    // Colour system 3 is set after establish, so only begin meets it.
    device().m_color_system = 3;
    // The error carries the dot drawer's label rather than begin_picture's, and it comes before
    // any raster is made or the serial number moves from 1; the progress object is already in
    // place.
    EXPECT_EQ(begin_failure_detail([&] { begin(); }, L"raster_plotter_draw_dci_dot"),
              L"Invalid color system or palette depth");
    EXPECT_EQ(device().m_raster.image(), nullptr);
    EXPECT_EQ(device().m_serial_number, 1);
    EXPECT_EQ(device().m_progress, &progress());
}

// Values of the configuration that would select a row outside the engine's tables end the
// picture before anything is drawn; values the engine records handle, or do not use, pass.
TEST_F(Begin_Picture, RefusesSettingsOutsideTheEngineTables) {
    const struct {
        const char* name;
        const wchar_t* key;
        std::int32_t value;
        Color_Depth depth;
        Resolution resolution;
        const wchar_t* detail;  // null: the picture begins
    } cases[] = {
        {"paper type", RASTER_KEY_PAPER_KIND, 99, COLORS_256, DPI_360, L"PaperKindMode = 99, outside 0..11"},
        {"cartridge", RASTER_KEY_CARTRIDGE_OPTION, -1, COLORS_256, DPI_360, L"CartrigeOpt = -1, outside 0..2"},
        {"colour mode in colour", RASTER_KEY_COLOR_CORRECT_MODE, 5, COLORS_256, DPI_360,
         L"ColorCorrectMode = 5, outside 0..1"},
        {"gamma in use", RASTER_KEYS_GAMMA.at_360, 7, COLORS_256, DPI_360, L"GammaMode_360 = 7, outside 0..2"},
        {"cut method in use", RASTER_KEYS_CUT_METHOD.at_720, -2, RGB_COLORS, DPI_720,
         L"CutAdjustMode_720 = -2, outside 0..2"},
        {"colour mode in grey, where it is not used", RASTER_KEY_COLOR_CORRECT_MODE, 5, GREYS_256, DPI_360, nullptr},
        {"gamma of the other resolution", RASTER_KEYS_GAMMA.at_720, 7, COLORS_256, DPI_360, nullptr},
        {"suction, whose field the job leaves unwritten", RASTER_KEYS_SUCTION.at_360, 9, COLORS_256, DPI_360, nullptr},
        {"a printer without media set, which gets no geometry", RASTER_KEY_DEVICE_ID, 2, COLORS_256, DPI_360, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A device keeps the values of items that are absent, so every case sets them all.
        for (const wchar_t* key : {RASTER_KEY_PAPER_KIND, RASTER_KEY_CARTRIDGE_OPTION, RASTER_KEY_COLOR_CORRECT_MODE,
                                   RASTER_KEY_DEVICE_ID, RASTER_KEYS_GAMMA.at_360, RASTER_KEYS_GAMMA.at_720,
                                   RASTER_KEYS_CUT_METHOD.at_360, RASTER_KEYS_CUT_METHOD.at_720,
                                   RASTER_KEYS_SUCTION.at_360, RASTER_KEYS_SUCTION.at_720})
            set_long(key, 0);
        // The case's key then overwrites its own zero, so only that one value can be out of range.
        set_long(c.key, c.value);
        // Depth and resolution decide which keys the check reads: 720 dpi brings the _720 keys
        // into use, and a grey depth leaves the colour mode unchecked.
        choose_color_depth(c.depth, c.resolution);
        configure_and_establish();
        // A null detail means the case must pass; for example, paper kind 99 against 0..11 must
        // fail with "PaperKindMode = 99, outside 0..11".
        if (c.detail) {
            EXPECT_EQ(begin_failure_detail([&] { begin(); }, BEGIN_PICTURE), c.detail);
            // The raster made earlier in begin is released when a setting is refused.
            EXPECT_EQ(device().m_raster.image(), nullptr) << "the raster is released";
        } else {
            EXPECT_NO_THROW(begin());
            EXPECT_NE(device().m_raster.image(), nullptr);
        }
    }
}

}  // namespace
