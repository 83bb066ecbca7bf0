/*
 * Tests the DRC capabilities loader against a driver path of <folder>/orvel.so, with its
 * capabilities text written into a language subfolder or beside the driver. Load picks the file
 * from the host language and generation. It then fills the definition's plotter capabilities with
 * the media, colour-depth/resolution and custom sections, as the policy selects. Each failing case
 * must answer false, make exactly one report to the handler, and leave the capabilities as they
 * were before the load. The fixture restores the host language and generation in TearDown, so a
 * test that changes them does not affect the next one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/host/ht_class_factory.h"
#include "platform/host/ht_error_handler.h"
#include "platform/host/ht_host_generation.h"
#include "platform/host/ht_language.h"
#include "platform/host/tests/custom_capabilities_expectations.h"
#include "platform/host/tests/drc_test_files.h"
#include "platform/host/tests/host_balance.h"

// A driver installed in a folder of its own: <folder>/orvel.so, with its capabilities file in
// the language folder beside it (when the test puts one there).
namespace {
// The text with the first occurrence of `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    // If `from` is missing, the calling test fails rather than quietly getting the text unchanged,
    // so a damage case can never pass by damaging nothing.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// A custom section with one item of each kind, after the sample's other sections.
const std::string CUSTOM_SECTION =
    "custom {\n"
    "    Device_ID {\n"
    "        kind = Long\n"
    "        default = 1\n"
    "    }\n"
    "    RASTER_ChangeColor {\n"
    "        kind = Boolean\n"
    "        default = 1\n"
    "    }\n"
    "    FeedOffset_720 {\n"
    "        kind = Long\n"
    "        default = -2147483648\n"
    "    }\n"
    "}\n";

// The custom section is appended last. FeedOffset_720's default is INT32_MIN, the lowest Long that
// must still load.
std::string sample_with_custom() { return sample_drc_text() + CUSTOM_SECTION; }
}  // namespace

class Host_Caps_Loader_Test : public Host_Balance {
protected:
    void SetUp() override {
        Host_Balance::SetUp();
        // Each test gets its own folder under the DRC test folder, cleared first so files from an
        // earlier run cannot change which file is found.
        driver_folder = drc_test_folder() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(driver_folder);
        std::filesystem::create_directories(driver_folder);
        definition = new HT_Std_Plotter_Definition(handler);
        auto* meta = new HT_Meta_Capabilities;
        // Only the path is set; the tests never create orvel.so itself.
        meta->set_driver_path(wide(driver_folder / "orvel.so").c_str());
        definition->set_meta_capabilities(meta);
        definition->set_plotter_capabilities(new HT_Std_Plotter_Capabilities);
    }
    void TearDown() override {
        definition = nullptr;
        // Language and generation are host-wide, so restoring en-US and generation 12 keeps one
        // test's changes out of the next.
        ht_host::set_language(L"en-US");
        ht_host::set_generation(12);
        Host_Balance::TearDown();
    }

    void install_drc(const std::string& text, const char* language = "en-US") {
        // Writes <folder>/<language>/orvel.DRC; the language "." puts the file beside the driver.
        write_test_file(driver_folder / language / "orvel.DRC", text);
    }

    bool load(HT_Caps_Loader::Load_Policy policy = HT_Caps_Loader::LOAD_ALL) {
        // A fresh loader is made for each call, with the fixture's handler, so report counts add
        // up across loads in one test.
        PM_DRC_Caps_Loader loader(handler);
        return loader.Load(definition, policy);
    }

    HT_Smart_Pointer<HT_Plotter_Capabilities> capabilities() { return definition->get_plotter_capabilities(); }

    std::filesystem::path driver_folder;
    HT_Smart_Pointer<HT_Error_Handler> handler{new HT_Error_Handler};
    HT_Smart_Pointer<HT_Plotter_Definition> definition;
};

TEST_F(Host_Caps_Loader_Test, FillsMediaFromTheLanguageFolder) {
    install_drc(sample_drc_text());
    ASSERT_TRUE(load()) << handler->last_message().text();
    HT_Smart_Pointer<HT_Media_Capabilities> media = capabilities()->get_media_capabilities();
    ASSERT_TRUE(media);
    // The sample declares three sources, and they keep file order P0, P1, P2.
    ASSERT_EQ(media->sources().count(), 3u);
    EXPECT_STREQ(media->sources().at(0)->get_name(), L"P0");
    EXPECT_STREQ(media->sources().at(1)->get_name(), L"P1");
    EXPECT_STREQ(media->sources().at(2)->get_name(), L"P2");
    EXPECT_STREQ(media->sources().at(0)->get_default_media_name(), L"A4_Roll_Paper_Portrait");
    EXPECT_STREQ(media->sources().at(0)->sizes().get_default()->get_name(), L"A4_Roll_Paper_Portrait");

    HT_Smart_Pointer<HT_Media_Size> a4 = media->find_media_size(L"A4_Roll_Paper_Portrait");
    ASSERT_TRUE(a4);
    EXPECT_FLOAT_EQ(a4->get_width(), 210.0f);
    EXPECT_FLOAT_EQ(a4->get_height(), 297.0f);
    const HT_Printable_Area& area = a4->get_printable_area();
    EXPECT_FLOAT_EQ(area.x_min, 3.0f);
    EXPECT_FLOAT_EQ(area.x_max, 213.0f);
    EXPECT_FLOAT_EQ(area.y_min, 3.0f);
    EXPECT_FLOAT_EQ(area.y_max, 294.0f);
    EXPECT_STREQ(a4->get_description_name(), L"Roll");
    EXPECT_EQ(media->find_media_description(a4->get_description_name())->get_resolution_flag(), 1);
    EXPECT_EQ(media->find_media_description(L"Draft")->get_resolution_flag(), 0);
    // An unknown description name answers the Roll description rather than null.
    EXPECT_STREQ(media->find_media_description(L"Unknown")->get_name(), L"Roll");
    EXPECT_STREQ(media->find_media_size(L"A1_Sheet")->get_description_name(), L"Sheet");
}

TEST_F(Host_Caps_Loader_Test, FillsColourDepthsWithTheirResolutions) {
    install_drc(sample_drc_text());
    ASSERT_TRUE(load());
    HT_Smart_Pointer<HT_ResColorMem_Capabilities> rcm = capabilities()->get_res_color_mem_capabilities();
    ASSERT_TRUE(rcm);
    struct Expected {
        const wchar_t* name;
        std::int32_t depth;
        std::int32_t color_system;
        std::vector<float> dpi;
    };
    const Expected expected[] = {
        {L"Color_256", 256, 0, {360, 720}},
        {L"Color_True", 4, 1, {360, 720}},
        {L"Grey_256", -256, 0, {360}},
        {L"Monochrome", -4, 2, {720}},
    };
    // Entries are compared in file order, and each resolution is checked for x and y alike.
    ASSERT_EQ(rcm->color_depths().count(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        HT_Smart_Pointer<HT_ResColorMem> entry = rcm->get_color_depth_entry(static_cast<std::int32_t>(i));
        SCOPED_TRACE(i);
        EXPECT_STREQ(entry->get_name(), expected[i].name);
        EXPECT_EQ(entry->get_color_depth(), expected[i].depth);
        EXPECT_EQ(entry->get_color_system(), expected[i].color_system);
        ASSERT_EQ(entry->resolutions().count(), expected[i].dpi.size());
        for (std::size_t r = 0; r < expected[i].dpi.size(); ++r) {
            EXPECT_FLOAT_EQ(entry->get_resolution(static_cast<std::int32_t>(r))->get_x_resolution(), expected[i].dpi[r]);
            EXPECT_FLOAT_EQ(entry->get_resolution(static_cast<std::int32_t>(r))->get_y_resolution(), expected[i].dpi[r]);
        }
    }
}

TEST_F(Host_Caps_Loader_Test, FillsCustomCapabilitiesInFileOrder) {
    install_drc(sample_with_custom());
    ASSERT_TRUE(load()) << handler->last_message().text();
    HT_Smart_Pointer<HT_Custom_Capabilities> custom = capabilities()->get_custom_capabilities();
    ASSERT_TRUE(custom);
    // Items keep file order with their kinds and defaults. INT32_MIN shows that -2147483648 is
    // inside the Long range.
    expect_custom_capabilities(*custom, {
        {L"Device_ID", HT_Custom_Data_Type::Long, 1},
        {L"RASTER_ChangeColor", HT_Custom_Data_Type::Boolean, 1},
        {L"FeedOffset_720", HT_Custom_Data_Type::Long, INT32_MIN},
    });
    EXPECT_EQ(custom->find(L"RASTER_ChangeColor")->get_data()->get_integer_value(), 1);
}

TEST_F(Host_Caps_Loader_Test, AFileWithoutCustomSectionDeclaresNoCustomCapabilities) {
    // previous holds one item, so the test can see whether a load replaced the set.
    HT_Custom_Capabilities previous;
    previous.items().add(HT_Custom_Capability(L"previous"));
    capabilities()->set_custom_capabilities(&previous);
    install_drc(sample_drc_text());
    ASSERT_TRUE(load(HT_Caps_Loader::LOAD_MEDIA));  // only media: the custom capabilities stay
    EXPECT_TRUE(capabilities()->get_custom_capabilities()->find(L"previous"));
    // A full load of a file with no custom section replaces previous with an empty set, neither
    // keeping it nor leaving null.
    ASSERT_TRUE(load());
    ASSERT_TRUE(capabilities()->get_custom_capabilities());
    EXPECT_EQ(capabilities()->get_custom_capabilities()->items().count(), 0u);
}

TEST_F(Host_Caps_Loader_Test, ADamagedCustomSectionFailsTheLoadAndChangesNothing) {
    const std::string sample = sample_with_custom();
    // The Boolean kind followed by a default of 1 occurs once in the sample, so replacing it
    // touches only RASTER_ChangeColor.
    const std::string boolean_one = "kind = Boolean\n        default = 1";
    struct Case {
        const char* what;
        std::string text;
        const wchar_t* says;  // part of the reported error
    };
    // Each case damages one place, and `says` is a piece of the report naming the
    // \custom\key\property path. -2147483649 is one below INT32_MIN and 2147483648 one above
    // INT32_MAX. Dropping the last two characters removes the section's closing "}\n".
    const Case cases[] = {
        {"unknown kind", replaced(sample, "kind = Boolean", "kind = Double"),
         L"\\custom\\RASTER_ChangeColor\\kind: expected Long or Boolean"},
        {"kind in lower case", replaced(sample, "kind = Long", "kind = long"), L"\\custom\\Device_ID\\kind: expected"},
        {"kind missing", replaced(sample, "        kind = Boolean\n", ""),
         L"\\custom\\RASTER_ChangeColor\\kind: property missing"},
        {"default missing", replaced(sample, "        default = 1\n", ""),
         L"\\custom\\Device_ID\\default: property missing"},
        {"default empty", replaced(sample, "default = 1", "default ="), L"\\custom\\Device_ID\\default"},
        {"default not a number", replaced(sample, "default = 1", "default = one"),
         L"\\custom\\Device_ID\\default: not a valid whole number"},
        {"default a fraction", replaced(sample, "default = 1", "default = 1.5"),
         L"\\custom\\Device_ID\\default: not a valid whole number"},
        {"Long below its range", replaced(sample, "-2147483648", "-2147483649"), L"\\custom\\FeedOffset_720\\default"},
        {"Long above its range", replaced(sample, "-2147483648", "2147483648"), L"\\custom\\FeedOffset_720\\default"},
        {"Boolean 2", replaced(sample, boolean_one, "kind = Boolean\n        default = 2"),
         L"\\custom\\RASTER_ChangeColor\\default"},
        {"Boolean -1", replaced(sample, boolean_one, "kind = Boolean\n        default = -1"),
         L"\\custom\\RASTER_ChangeColor\\default"},
        {"a key without properties", replaced(sample, "custom {\n", "custom {\n    Empty {\n    }\n"),
         L"\\custom\\Empty\\kind: property missing"},
        {"an alias key", replaced(sample, "custom {\n", "custom {\n    Other -> \\media\n"),
         L"\\custom\\Other: alias nodes"},
        {"a key declared twice", replaced(sample, "    FeedOffset_720 {", "    Device_ID {"), L"duplicate name"},
        {"section left open", sample.substr(0, sample.size() - 2), L"unclosed node"},
    };
    HT_Custom_Capabilities previous;
    previous.items().add(HT_Custom_Capability(L"previous"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        install_drc(c.text);
        // Each case starts with previous as the custom set and with no media, so a failed full
        // load must set no part at all.
        capabilities()->set_custom_capabilities(&previous);
        capabilities()->set_media_capabilities(nullptr);
        const std::size_t reports = handler->report_count();
        EXPECT_FALSE(load());
        EXPECT_EQ(handler->report_count(), reports + 1);
        EXPECT_NE(std::wstring(handler->last_message().text()).find(c.says), std::wstring::npos)
            << handler->last_message().text();
        ASSERT_TRUE(capabilities()->get_custom_capabilities());
        EXPECT_TRUE(capabilities()->get_custom_capabilities()->find(L"previous"));
        EXPECT_EQ(capabilities()->get_custom_capabilities()->items().count(), 1u);
        EXPECT_FALSE(capabilities()->get_media_capabilities());
    }
}

TEST_F(Host_Caps_Loader_Test, PolicyChoosesTheComponents) {
    install_drc(sample_drc_text());
    ASSERT_TRUE(load(HT_Caps_Loader::LOAD_MEDIA));
    EXPECT_TRUE(capabilities()->get_media_capabilities());
    EXPECT_FALSE(capabilities()->get_res_color_mem_capabilities());
    capabilities()->set_media_capabilities(nullptr);
    ASSERT_TRUE(load(HT_Caps_Loader::LOAD_RES_COLOR_MEM));
    EXPECT_FALSE(capabilities()->get_media_capabilities());
    EXPECT_TRUE(capabilities()->get_res_color_mem_capabilities());
}

// A partial load reads only its own sections: a damaged custom section fails neither the
// media nor the resolution/colour/memory load and leaves the custom capabilities as they were.
TEST_F(Host_Caps_Loader_Test, PartialLoadsLeaveTheCustomSectionUnread) {
    // Kind Double damages only the custom section.
    install_drc(replaced(sample_with_custom(), "kind = Boolean", "kind = Double"));
    HT_Custom_Capabilities previous;
    previous.items().add(HT_Custom_Capability(L"previous"));
    capabilities()->set_custom_capabilities(&previous);
    // Both partial loads succeed and keep previous; only the full load that follows reads the
    // damaged custom section and fails.
    for (const auto policy : {HT_Caps_Loader::LOAD_MEDIA, HT_Caps_Loader::LOAD_RES_COLOR_MEM}) {
        SCOPED_TRACE(policy);
        EXPECT_TRUE(load(policy)) << handler->last_message().text();
        ASSERT_TRUE(capabilities()->get_custom_capabilities());
        EXPECT_TRUE(capabilities()->get_custom_capabilities()->find(L"previous"));
    }
    EXPECT_FALSE(load());
}

TEST_F(Host_Caps_Loader_Test, FollowsTheHostLanguage) {
    // With the file only in de-DE, the load fails under en-US and succeeds once the host language
    // switches.
    install_drc(sample_drc_text(), "de-DE");
    EXPECT_FALSE(load());
    ht_host::set_language(L"de-DE");
    EXPECT_TRUE(load());
}

// A host of generation 10 reads the file beside the driver and ignores the language folder.
TEST_F(Host_Caps_Loader_Test, AGeneration10HostReadsTheFileBesideTheDriver) {
    install_drc(sample_drc_text(), "en-US");
    ht_host::set_generation(10);
    EXPECT_FALSE(load());
    // The file is now beside the driver. Generation 11 does not read it there, so removing en-US
    // makes the load fail again.
    install_drc(sample_drc_text(), ".");
    EXPECT_TRUE(load());
    ht_host::set_generation(11);
    std::filesystem::remove_all(driver_folder / "en-US");
    EXPECT_FALSE(load());
}

TEST_F(Host_Caps_Loader_Test, FailuresReportAndChangeNothing) {
    const std::string sample = sample_drc_text();
    struct Case {
        const char* what;
        std::string text;  // empty: the file lies beside the module only
        const char* language;
    };
    // The first case writes the full sample beside the module only; every other case writes one
    // damaged sample into en-US. The damages are a file cut in half, a missing width, a
    // non-number, a printable area of three values, an unknown resolution, flag 256, a renamed
    // colour depth section and a zero resolution.
    const Case cases[] = {
        {"file beside the module only", "", "."},
        {"damaged file", sample.substr(0, sample.size() / 2), "en-US"},
        {"width missing", replaced(sample, "width = 420\n", ""), "en-US"},
        {"not a number", replaced(sample, "height = 297", "height = tall"), "en-US"},
        {"printable area short", replaced(sample, "3, 417, 3, 294", "3, 417, 3"), "en-US"},
        {"unknown resolution", replaced(sample, "resolutions = 720", "resolutions = 600"),
         "en-US"},
        {"flag out of range", replaced(sample, "resolution_flag = 0", "resolution_flag = 256"),
         "en-US"},
        {"no colour depths", replaced(sample, "color_depths {", "depths {"), "en-US"},
        {"zero resolution", replaced(sample, "x = 720", "x = 0"), "en-US"},
    };
    HT_Media_Capabilities previous;
    previous.sources().add(HT_Media_Source(L"previous"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The language folder is cleared in every case, so a file from an earlier case cannot be
        // read.
        std::filesystem::remove_all(driver_folder / "en-US");
        install_drc(c.text.empty() ? sample : c.text, c.language);
        capabilities()->set_media_capabilities(&previous);
        const std::size_t reports = handler->report_count();
        EXPECT_FALSE(load());
        EXPECT_EQ(handler->report_count(), reports + 1);
        // The previous media stay, and the resolution/colour/memory capabilities stay null after
        // the failure.
        EXPECT_TRUE(capabilities()->get_media_capabilities()->sources().find(L"previous"));
        EXPECT_FALSE(capabilities()->get_res_color_mem_capabilities());
    }
}

TEST_F(Host_Caps_Loader_Test, MissingPartsOfTheDefinition) {
    install_drc(sample_drc_text());
    PM_DRC_Caps_Loader loader;  // no error handler: failures are only answered
    // These loads fail in turn for a null definition, no plotter capabilities, an empty driver
    // path and no meta capabilities. The last call also passes 7, a value that is not one of the
    // named policies.
    EXPECT_FALSE(loader.Load(nullptr, HT_Caps_Loader::LOAD_ALL));
    definition->set_plotter_capabilities(nullptr);
    EXPECT_FALSE(loader.Load(definition, HT_Caps_Loader::LOAD_ALL));
    definition->set_plotter_capabilities(new HT_Std_Plotter_Capabilities);
    definition->get_meta_capabilities()->set_driver_path(L"");
    EXPECT_FALSE(loader.Load(definition, HT_Caps_Loader::LOAD_ALL));
    definition->set_meta_capabilities(nullptr);
    EXPECT_FALSE(loader.Load(definition, HT_Caps_Loader::LOAD_ALL));
    EXPECT_FALSE(loader.Load(definition, static_cast<HT_Caps_Loader::Load_Policy>(7)));
}

TEST_F(Host_Caps_Loader_Test, AllocationFailuresAnywhereGiveFalseAndLeakNothing) {
    install_drc(sample_with_custom());
    // Fails the 1st, then 2nd, and later allocations in turn until a load succeeds, so every
    // allocation the load makes is failed once and each such load must answer false. ASSERT_LT
    // stops the loop at 500.
    for (int failing = 1;; ++failing) {
        ht_test::arm_allocation_failure(failing);
        const bool loaded = load();
        // Disarming right after the load keeps the failure from reaching the check or the next
        // iteration.
        ht_test::disarm_allocation_failure();
        if (loaded)
            break;
        ASSERT_LT(failing, 500);
    }
}
