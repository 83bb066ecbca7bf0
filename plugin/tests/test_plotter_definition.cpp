/*
 * Tests the raster plotter definition: what its constructor builds from the installed driver
 * module, the module's version record and the capabilities file, and how each failure of that
 * construction surfaces. Every test first creates a Driver_Install, whose options pick the driver
 * module, the capabilities text, where that text is placed and how the folder is named; the
 * definition is then built against that install. The definition's own failures are caught as
 * HT_Error and checked by id, label, detail, source unit and severity. Errors from the
 * capabilities reader arrive as thrown HT_Exception pointers whose last context names the step
 * that called it. Later tests cover the help file, the custom dialog and the true device colours.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "platform/host/host_interface.h"
#include "platform/mfc/afxwin.h"
#include "plugin/class_factory.h"
#include "plugin/plotter_capabilities.h"
#include "plugin/plotter_configuration.h"
#include "plugin/plotter_definition.h"
#include "plugin/tests/deep_folder.h"
#include "plugin/tests/driver_install.h"
#include "platform/host/tests/host_balance.h"

namespace fs = std::filesystem;

namespace {

// The source unit that every error from the definition's constructor reports.
constexpr const wchar_t* PLDEF_UNIT = L"$Workfile: rasterpldef $ $Revision: 24 $";
// The label of errors raised while the meta capabilities are built from the version record and
// capabilities file.
constexpr const wchar_t* INIT_META_CAPS = L"HT_RASTER_Plotter_Definition::initMetaCaps";

// Each definition gets a fresh handler, so no state carries over between constructions.
HT_Smart_Pointer<HT_Error_Handler> new_error_handler() { return HT_Smart_Pointer<HT_Error_Handler>(new HT_Error_Handler); }

class Plotter_Definition : public Host_Balance {};

TEST_F(Plotter_Definition, IsBuiltFromTheDriverFileItsVersionRecordAndTheCapabilitiesFile) {
    Driver_Install install;
    // The install must exist before this line because the constructor reads the installed files.
    HT_Smart_Pointer<HT_Plotter_Definition> definition(new HT_RASTER_Plotter_Definition(new_error_handler()));

    HT_Smart_Pointer<HT_Meta_Capabilities> meta = definition->get_meta_capabilities();
    ASSERT_TRUE(meta);
    EXPECT_STREQ(meta->get_version(), L"1.00");
    EXPECT_EQ(meta->get_numeric_setting(), 0);
    // The driver path must equal the installed module's full path, character for character.
    EXPECT_EQ(std::wstring(meta->get_driver_path()), install.driver_path());
    EXPECT_STREQ(meta->get_maker(), L" - by ORVEL");

    HT_Smart_Pointer<HT_Family> family = meta->get_family();
    HT_Smart_Pointer<HT_Model> model = meta->get_model();
    ASSERT_TRUE(family && model);
    EXPECT_STREQ(family->get_descriptor(), L"Family descriptor");
    EXPECT_STREQ(model->get_descriptor(), L"Model descriptor");
    EXPECT_STREQ(family->get_info(), L"Family info");
    EXPECT_STREQ(model->get_info(), L"Model info");
    EXPECT_EQ(family->get_numeric_setting(), 0);
    EXPECT_STREQ(model->get_translations(), L"4B00409");
    // The expected OS text is built from GetVersionExW in the same form, "2,major,minor". For
    // example, version 6.2 gives "2,6,2".
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = 276;
    GetVersionExW(&version);
    EXPECT_EQ(std::wstring(model->get_os_text()), L"2," + std::to_wstring(version.dwMajorVersion) + L"," +
                                                     std::to_wstring(version.dwMinorVersion));
    using Pairs = std::vector<std::pair<std::int32_t, std::int32_t>>;
    EXPECT_EQ(model->get_numeric_settings(), (Pairs{{0, 0}, {1, 0}}));
    EXPECT_EQ(model->get_pairs(), (Pairs{{5, 3}, {5, 4}, {5, 7}, {5, 8}}));
    // Every text setting of the model must be an empty string, not null.
    for (int i = 0; i < HT_Model::text_setting_count; ++i)
        EXPECT_STREQ(model->get_text_setting(i), L"");

    HT_Smart_Pointer<HT_Plotter_Capabilities> capabilities = definition->get_plotter_capabilities();
    ASSERT_NE(dynamic_cast<HT_RASTER_Plotter_Capabilities*>(capabilities.get()), nullptr);
    // All eight capability components must be present, not just the container.
    EXPECT_TRUE(capabilities->get_media_capabilities() && capabilities->get_io_capabilities() &&
                capabilities->get_phys_pen_capabilities() && capabilities->get_raster_capabilities() &&
                capabilities->get_linetype_capabilities() && capabilities->get_res_color_mem_capabilities() &&
                capabilities->get_init_term_capabilities() && capabilities->get_custom_capabilities());
    // The configuration must likewise hold all six of its components.
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration = definition->get_plotter_configuration();
    ASSERT_NE(dynamic_cast<HT_RASTER_Plotter_Configuration*>(configuration.get()), nullptr);
    EXPECT_TRUE(configuration->get_media_configuration() && configuration->get_io_configuration() &&
                configuration->get_phys_pen_configuration() && configuration->get_res_color_mem_configuration() &&
                configuration->get_init_term_configuration() && configuration->get_custom_configuration());
    EXPECT_NE(dynamic_cast<HT_RASTER_Plotter_Class_Factory*>(definition->get_class_factory().get()), nullptr);

    HT_Smart_Pointer<HT_Shoebox> shoebox = definition->get_shoebox();
    ASSERT_TRUE(shoebox && shoebox->get_cad_shoebox());
    // The CAD shoebox is given the folder "c:\\".
    EXPECT_STREQ(shoebox->get_cad_shoebox()->get_folder(), L"c:\\");
}

TEST_F(Plotter_Definition, JoinsSeveralTranslationsWithCommas) {
    Driver_Install::Options options;
    // This module's version record holds two translations. They are joined in order with a bare
    // comma.
    options.stand_in = TWO_TRANSLATIONS_DRIVER;
    Driver_Install install(options);
    HT_Smart_Pointer<HT_Plotter_Definition> definition(new HT_RASTER_Plotter_Definition(new_error_handler()));
    EXPECT_STREQ(definition->get_meta_capabilities()->get_model()->get_translations(), L"4B00409,4E40407");
}

TEST_F(Plotter_Definition, GrowsItsBufferForALongDriverPath) {
    Driver_Install::Options options;
    // The definition must return the whole path, so a buffer that stopped growing short of it
    // would truncate the path and fail the equality below.
    options.folder_suffix = "-" + std::string(150, 'x');  // well past 64, 128 and 256 characters in all
    Driver_Install install(options);
    ASSERT_GT(install.driver_path().size(), 200u);
    HT_Smart_Pointer<HT_Plotter_Definition> definition(new HT_RASTER_Plotter_Definition(new_error_handler()));
    EXPECT_EQ(std::wstring(definition->get_meta_capabilities()->get_driver_path()), install.driver_path());
}

// One construction failure. stand_in picks the driver module. capabilities is the capabilities
// text, and the case named "no capabilities file" gives it as an empty string.
// capabilities_beside_module puts that text next to the module. id, label and detail are the error
// expected.
struct Failure_Case {
    const char* name;
    const char* stand_in;
    std::string capabilities;
    bool capabilities_beside_module;
    int id;
    const wchar_t* label;
    const wchar_t* detail;
};

TEST_F(Plotter_Definition, ReportsEachFailureOfItsConstructionAsAnError) {
    // The header opens DPIA_directory without closing it, so each case appends its own body and
    // closing brace.
    const std::string header = "DRC 1\nDPIA_directory {\n";
    // Only the case with no DPIA_directory node fails with id 100, the short label and detail
    // "pIter". All the others fail in initMetaCaps with id 103. A missing info property reports
    // the same "descriptor" detail as a descriptor without a bar.
    const Failure_Case cases[] = {
        {"no version record", NO_VERSION_DRIVER, Driver_Install::MINIMAL_DRC_TEXT, false, 103, INIT_META_CAPS,
         L"driverlocale"},
        {"no capabilities file", STAND_IN_DRIVER, "", false, 103, INIT_META_CAPS, L"DRC File"},
        {"capabilities file only beside the module", STAND_IN_DRIVER, Driver_Install::MINIMAL_DRC_TEXT, true, 103,
         INIT_META_CAPS, L"DRC File"},
        {"no node under DPIA_directory", STAND_IN_DRIVER, header + "}\n", false, 103, INIT_META_CAPS, L"node_name"},
        {"first node is an alias", STAND_IN_DRIVER, header + "  other -> \\elsewhere\n}\n", false, 103, INIT_META_CAPS,
         L"node_name"},
        {"no DPIA_directory node", STAND_IN_DRIVER, "DRC 1\nsomething {\n}\n", false, 100, L"rasterpldef", L"pIter"},
        {"descriptor that does not split", STAND_IN_DRIVER,
         header + "  M {\n    descriptor = \"no bar\"\n    info = \"a|b\"\n  }\n}\n", false, 103, INIT_META_CAPS,
         L"descriptor"},
        {"no info property", STAND_IN_DRIVER, header + "  M {\n    descriptor = \"a|b\"\n  }\n}\n", false, 103,
         INIT_META_CAPS, L"descriptor"},
    };
    // A fresh install per case, so each failure is seen on its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Driver_Install::Options options;
        options.stand_in = c.stand_in;
        options.capabilities = c.capabilities;
        options.capabilities_beside_module = c.capabilities_beside_module;
        Driver_Install install(options);
        try {
            HT_RASTER_Plotter_Definition definition(new_error_handler());
            ADD_FAILURE() << "no error";
        } catch (const HT_Error& error) {
            EXPECT_EQ(error.id(), c.id);
            EXPECT_STREQ(error.label(), c.label);
            EXPECT_STREQ(error.detail(), c.detail);
            EXPECT_STREQ(error.source_unit(), PLDEF_UNIT);
            // Every construction failure is reported with severity 2.
            EXPECT_EQ(error.severity(), 2);
        }
    }
}

// A driver in a folder too long for the split: its capabilities file, though in place, is
// not found, and one planted in the current folder is never read in its place.
TEST_F(Plotter_Definition, ADriverInADeepFolderFailsWithoutReadingFromTheCurrentFolder) {
    Driver_Install::Options options;
    // 232 characters put the driver folder past the length that the next assertion requires.
    options.folder_suffix = std::string(232, 'x');
    Driver_Install install(options);
    const fs::path folder = fs::path(install.driver_path()).parent_path();
    ASSERT_GE(folder.string().size() + 1, 257u);
    // The capabilities file really is in its en-US subfolder, so the failure below comes from the
    // path length and not from a missing file.
    ASSERT_TRUE(fs::exists(folder / "en-US" / "orvel_TQ4850_en15_32_12.DRC"));

    const fs::path planted = folder.parent_path() / "current";
    // Copies are planted under both the driver's file name and the bare extension, each in an
    // en-US subfolder and at the top level. Any lookup relative to the current folder would
    // therefore find one and wrongly succeed.
    for (const char* name : {"orvel_TQ4850_en15_32_12.DRC", ".DRC"}) {
        fs::create_directories(planted / "en-US");
        std::ofstream(planted / "en-US" / name) << Driver_Install::MINIMAL_DRC_TEXT;
        std::ofstream(planted / name) << Driver_Install::MINIMAL_DRC_TEXT;
    }
    // The planted folder is the current folder while this scope object lives.
    Current_Folder_Scope current(planted);
    try {
        HT_RASTER_Plotter_Definition definition(new_error_handler());
        ADD_FAILURE() << "a capabilities file was read";
    } catch (const HT_Error& error) {
        EXPECT_EQ(error.id(), 103);
        EXPECT_STREQ(error.label(), INIT_META_CAPS);
        EXPECT_STREQ(error.detail(), L"DRC File");
    }
}

TEST_F(Plotter_Definition, ADamagedCapabilitiesFileGivesTheHostErrorWithTheDefinitionAsContext) {
    // The three damaged texts are an unclosed block, twelve bytes of binary and an unterminated
    // string. The binary text is given its length so its bytes are taken exactly as written.
    for (const std::string& damaged : {std::string("DRC 1\nDPIA_directory {\n"), std::string("\x01\x02 binary \xff\xfe", 12),
                                      std::string("DRC 1\nname = \"unterminated\n")}) {
        Driver_Install::Options options;
        options.capabilities = damaged;
        Driver_Install install(options);
        try {
            HT_RASTER_Plotter_Definition definition(new_error_handler());
            ADD_FAILURE() << "no error";
        } catch (HT_Exception* error) {
            std::unique_ptr<HT_Exception> owned(error);
            ASSERT_GE(error->context_count(), 1);
            EXPECT_STREQ(error->context(error->context_count() - 1), INIT_META_CAPS);
        }
    }
}

TEST_F(Plotter_Definition, WithoutAModuleInstanceItCannotNameTheDriver) {
    Driver_Install install;
    // The static module state's instance handle is cleared to provoke the "procmodule" error, and
    // it is put back after the try block.
    HINSTANCE saved = AfxGetStaticModuleState()->m_hCurrentInstanceHandle;
    AfxGetStaticModuleState()->m_hCurrentInstanceHandle = nullptr;
    try {
        HT_RASTER_Plotter_Definition definition(new_error_handler());
        ADD_FAILURE() << "no error";
    } catch (const HT_Error& error) {
        EXPECT_EQ(error.id(), 100);
        EXPECT_STREQ(error.label(), L"rasterpldef");
        EXPECT_STREQ(error.detail(), L"procmodule");
    }
    AfxGetStaticModuleState()->m_hCurrentInstanceHandle = saved;
}

// Every allocation of the construction fails once in turn: each failure is one of the
// definition's errors (or the host's allocation error passed through), and nothing leaks.
TEST_F(Plotter_Definition, AnAllocationFailureAnywhereIsAnErrorAndLeaksNothing) {
    Driver_Install install;
    std::set<std::wstring> details_seen;
    bool built = false;
    // k names the allocation to fail, counted from the first one after arming. The loop stops at
    // the first k past the last allocation, where construction completes, or at 400.
    for (int k = 1; k < 400 && !built; ++k) {
        // The live count is taken before the handler is made, so the handler must be released
        // again before the two counts are compared.
        const long live = ht_test::live_object_count();
        HT_Smart_Pointer<HT_Error_Handler> handler = new_error_handler();
        // Arming after the handler is made keeps the handler's own allocation out of the count.
        ht_test::arm_allocation_failure(k);
        try {
            HT_Smart_Pointer<HT_Plotter_Definition> definition(new HT_RASTER_Plotter_Definition(handler));
            built = definition.get() != nullptr;
        } catch (const HT_Error& error) {
            details_seen.insert(error.detail());
            EXPECT_EQ(error.id(), 100) << "allocation " << k;
        } catch (HT_Exception* error) {
            delete error;  // the reader's allocation error
        }
        // This clears a failure that was never reached, as on the successful pass, so it cannot
        // hit a later allocation.
        ht_test::disarm_allocation_failure();
        handler.release();
        EXPECT_EQ(ht_test::live_object_count(), live) << "allocation " << k;
    }
    EXPECT_TRUE(built);
    // These details show that failures inside the definition, its meta objects, both containers
    // and the shoebox each surfaced as the definition's own error.
    EXPECT_TRUE(details_seen.count(L"m_cf"));
    EXPECT_TRUE(details_seen.count(L"pmeta_pmodel_pfamily"));
    for (const wchar_t* detail : {L"plotter_caps", L"pMediaCaps", L"pCustomCaps", L"plotter_config", L"pCustomCfg",
                                  L"shoebox"})
        EXPECT_TRUE(details_seen.count(detail)) << win::to_utf8(detail);
}

TEST_F(Plotter_Definition, AnswersItsHelpFileAndItsCustomDialog) {
    Driver_Install install;
    HT_Smart_Pointer<HT_Plotter_Definition> definition(new HT_RASTER_Plotter_Definition(new_error_handler()));
    HT_String file, topic;
    EXPECT_TRUE(definition->get_driver_hints_helpfile(file, topic));
    // The help file and topic come back as fixed names.
    EXPECT_STREQ(file.text(), L"drv_orvel_tq4850_en.chm");
    EXPECT_STREQ(topic.text(), L"html/menu01");
    EXPECT_TRUE(definition->Custom_Config_UI_Available());
    // Without a window, the custom dialog reports false.
    EXPECT_FALSE(definition->CustomConfigure(nullptr));  // the dialog can only be cancelled
}

TEST_F(Plotter_Definition, TrueDeviceColoursMakeEntryZeroBlackOnlyForBitonal) {
    Driver_Install install;
    HT_Smart_Pointer<HT_Plotter_Definition> definition(new HT_RASTER_Plotter_Definition(new_error_handler()));
    HT_Smart_Pointer<HT_ResColorMem_Capabilities> rcm =
        definition->get_plotter_capabilities()->get_res_color_mem_capabilities();
    // One colour depth per colour system 0 to 2 is added, so each system can be made current
    // below.
    for (std::int32_t system : {0, 1, 2}) {
        HT_ResColorMem depth;
        depth.set_color_system(system);
        rcm->color_depths().add(depth);
    }
    HT_Smart_Pointer<HT_ResColorMem_Configuration> configuration =
        definition->get_plotter_configuration()->get_res_color_mem_configuration();
    for (std::int32_t system : {0, 1, 2}) {
        SCOPED_TRACE(system);
        // Selecting system 0, 1 or 2 as current decides what get_true_device_colors answers.
        configuration->set_current(system, 0, HT_ResColorMem_Settings());
        HT_Smart_Pointer<HT_Palette> palette(new HT_Palette);
        palette->set_entry(0, HT_RGBA{10, 20, 30, 40});
        // Only system 2 returns true and overwrites entry 0 with opaque black {0,0,0,255}. Systems
        // 0 and 1 return false and leave {10,20,30,40} in place.
        EXPECT_EQ(definition->get_true_device_colors(palette), system == 2);
        EXPECT_EQ(palette->entry(0), system == 2 ? (HT_RGBA{0, 0, 0, 255}) : (HT_RGBA{10, 20, 30, 40}));
    }
    // A null palette answers false.
    EXPECT_FALSE(definition->get_true_device_colors(nullptr));
}

}  // namespace
