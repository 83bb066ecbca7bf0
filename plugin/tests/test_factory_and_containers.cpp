/*
 * Checks the raster plugin's class factory, its capabilities and configuration containers, its
 * capabilities loader, and the set of symbols its shared module exports. The fixtures derive from
 * Host_Balance. ht_test::arm_allocation_failure makes one chosen allocation fail, so the tests can
 * check the error each construction step raises by its id, label, detail and source unit. The
 * container tests depend on a fixed allocation order: first the container, then its private
 * factory, then its components, then the copies its setters make. The export test runs nm over the
 * built module and compares the demangled names as a set.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "platform/host/host_interface.h"
#include "plugin/caps_loader.h"
#include "plugin/class_factory.h"
#include "plugin/plotter_capabilities.h"
#include "plugin/plotter_configuration.h"
#include "plugin/plotter_definition.h"
#include "plugin/tests/driver_install.h"
#include "platform/host/tests/host_balance.h"

namespace {

// The label on every capabilities container error, whichever component allocation failed.
constexpr const wchar_t* CAPS_LABEL = L"HT_RASTER_Plotter_Capabilities::HT_RASTER_Plotter_Capabilities";
// The label on configuration container errors, except when the private factory itself fails (see
// the configuration loop below).
constexpr const wchar_t* CFG_LABEL = L"HT_RASTER_Plotter_Configuration::HT_RASTER_Plotter_Configuration";

// An empty fixture, so these tests get Host_Balance's setup and teardown.
class Class_Factory : public Host_Balance {};

TEST_F(Class_Factory, MakesTheDriversOwnProductsAndIgnoresTheNames) {
    HT_RASTER_Plotter_Class_Factory factory;
    // The name arguments do not steer the product. A capabilities object made with names and one
    // made with empty strings are both raster capabilities and report the same number of media
    // sources.
    std::unique_ptr<HT_Plotter_Capabilities> named(factory.HD_Create_Plotter_Capabilities(L"a", L"b", L"c"));
    std::unique_ptr<HT_Plotter_Capabilities> unnamed(factory.HD_Create_Plotter_Capabilities(L"", L"", L""));
    ASSERT_NE(dynamic_cast<HT_RASTER_Plotter_Capabilities*>(named.get()), nullptr);
    ASSERT_NE(dynamic_cast<HT_RASTER_Plotter_Capabilities*>(unnamed.get()), nullptr);
    EXPECT_EQ(named->get_media_capabilities()->sources().count(), unnamed->get_media_capabilities()->sources().count());
    // A null middle name is accepted here, and a raster configuration still comes back.
    std::unique_ptr<HT_Plotter_Configuration> configuration(factory.HD_Create_Plotter_Configuration(L"x", nullptr, L"z"));
    EXPECT_NE(dynamic_cast<HT_RASTER_Plotter_Configuration*>(configuration.get()), nullptr);
    // An empty handler pointer is enough for the factory to build the raster loader.
    std::unique_ptr<HT_Caps_Loader> loader(factory.HD_Create_Caps_Loader(HT_Smart_Pointer<HT_Error_Handler>()));
    EXPECT_NE(dynamic_cast<RASTER_DRC_Caps_Loader*>(loader.get()), nullptr);
}

TEST_F(Class_Factory, AnswersTheHostsStandardProductsForEverythingElse) {
    HT_RASTER_Plotter_Class_Factory factory;
    // Each product goes straight into a unique_ptr<HT_Object>, so every one is deleted even when
    // an expectation fails. HD_Create_Plotter_IO is the only one given a real handler.
    std::unique_ptr<HT_Object> products[] = {
        std::unique_ptr<HT_Object>(factory.HD_Create_Long_Custom_Data()),
        std::unique_ptr<HT_Object>(factory.HD_Create_Custom_Configurations()),
        std::unique_ptr<HT_Object>(factory.HD_Create_Media_Size()),
        std::unique_ptr<HT_Object>(factory.HD_Create_ResColorMem_Capabilities()),
        std::unique_ptr<HT_Object>(factory.HD_Create_Meta_Capabilities()),
        std::unique_ptr<HT_Object>(factory.HD_Create_Shoebox()),
        std::unique_ptr<HT_Object>(factory.HD_Create_CAD_Shoebox()),
        std::unique_ptr<HT_Object>(factory.HD_Create_Plotter_IO(HT_Smart_Pointer<HT_Error_Handler>(new HT_Error_Handler))),
    };
    for (const auto& product : products)
        EXPECT_NE(product, nullptr);
}

// Each factory method must turn a failed first allocation into a null result rather than an
// exception.
TEST_F(Class_Factory, AnswersNullWhenTheAllocatorGivesNothing) {
    HT_RASTER_Plotter_Class_Factory factory;
    // The failure is armed again before every call, so each method meets a failing first
    // allocation of its own.
    ht_test::arm_allocation_failure(1);
    EXPECT_EQ(factory.HD_Create_Plotter_Capabilities(L"", L"", L""), nullptr);
    ht_test::arm_allocation_failure(1);
    EXPECT_EQ(factory.HD_Create_Plotter_Configuration(L"", L"", L""), nullptr);
    ht_test::arm_allocation_failure(1);
    EXPECT_EQ(factory.HD_Create_Caps_Loader(HT_Smart_Pointer<HT_Error_Handler>()), nullptr);
    ht_test::arm_allocation_failure(1);
    EXPECT_EQ(factory.HD_Create_Plotter_Definition(HT_Smart_Pointer<HT_Error_Handler>()), nullptr);
}

class Containers : public Host_Balance {};

// The container itself is allocation 1, its private factory 2, its components 3 onwards:
// the first component the factory cannot make decides the error, and nothing leaks.
TEST_F(Containers, TheFirstMissingComponentDecidesTheError) {
    // The details are listed in allocation order from allocation 2: the private factory, then the
    // eight components.
    const wchar_t* capability_details[] = {L"pCF", L"pMediaCaps", L"pIOCaps", L"pPhysPenCaps", L"pRasterCaps",
                                           L"pLinetypeCaps", L"pRCMCaps", L"pInitTermCaps", L"pCustomCaps"};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        // 2 + i walks allocations 2 to 10. For example, i = 0 fails the factory and expects "pCF",
        // and i = 8 fails the last component and expects "pCustomCaps".
        ht_test::arm_allocation_failure(2 + i);
        try {
            // If construction wrongly succeeds, the object is freed at once, and the next line
            // records that no error was thrown.
            delete new HT_RASTER_Plotter_Capabilities;
            ADD_FAILURE() << "no error";
        } catch (const HT_Error& error) {
            EXPECT_EQ(error.id(), 100);
            EXPECT_STREQ(error.label(), CAPS_LABEL);
            EXPECT_STREQ(error.detail(), capability_details[i]);
            EXPECT_STREQ(error.source_unit(), L"$Workfile: rasterplcaps $ $Revision: 5 $");
        }
    }
    const wchar_t* configuration_details[] = {L"pCF",         L"pMediaCfg",     L"pIOCfg",    L"pPhysPenCfg",
                                              L"pRCMCfg",     L"pInitTermCfg",  L"pCustomCfg"};
    // The configuration has six components, so seven cases cover allocations 2 to 8.
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        ht_test::arm_allocation_failure(2 + i);
        try {
            delete new HT_RASTER_Plotter_Configuration;
            ADD_FAILURE() << "no error";
        } catch (const HT_Error& error) {
            EXPECT_EQ(error.id(), 100);
            // A failed factory allocation carries the short label "rasterplcfg". Only the
            // component failures carry the constructor's label, unlike the capabilities container.
            EXPECT_STREQ(error.label(), i == 0 ? L"rasterplcfg" : CFG_LABEL);
            EXPECT_STREQ(error.detail(), configuration_details[i]);
            EXPECT_STREQ(error.source_unit(), L"$Workfile: rasterplcfg $ $Revision: 5 $");
        }
    }
}

// The components are made first (allocations 3 to 10, or 3 to 8); the setters' own copies
// come after them. A setter that throws passes the host's error on with the container's
// label as its last context.
TEST_F(Containers, ASetterThatThrowsGetsTheConstructorAsLastContext) {
    // first_setter_allocation is the first allocation after the components: 11 for the
    // capabilities (components end at 10) and 9 for the configuration (components end at 8).
    struct Case {
        int first_setter_allocation;
        const wchar_t* label;
        bool capabilities;
    } cases[] = {{11, CAPS_LABEL, true}, {9, CFG_LABEL, false}};
    for (const auto& c : cases) {
        ht_test::arm_allocation_failure(c.first_setter_allocation);
        try {
            if (c.capabilities)
                delete new HT_RASTER_Plotter_Capabilities;
            else
                delete new HT_RASTER_Plotter_Configuration;
            ADD_FAILURE() << "no error";
        } catch (const HT_Exception& error) {
            ASSERT_GE(error.context_count(), 1);
            EXPECT_STREQ(error.context(error.context_count() - 1), c.label);
        }
    }
}

class Caps_Loader : public Host_Balance {};

// The IO pair is added only when Load succeeds, so a failed load must leave the pairs empty.
TEST_F(Caps_Loader, AddsTheIoSettingOnlyAfterASuccessfulLoad) {
    struct Case {
        const char* name;
        std::string capabilities;
        bool loads;
    } cases[] = {
        {"the printer's capabilities file", Driver_Install::PRINTER_DRC_TEXT, true},
        {"a file without media", Driver_Install::MINIMAL_DRC_TEXT, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Driver_Install::Options options;
        options.capabilities = c.capabilities;
        // The install lays out a driver with the case's capabilities text and stays in place for
        // the whole iteration.
        Driver_Install install(options);
        HT_Smart_Pointer<HT_Error_Handler> handler(new HT_Error_Handler);
        HT_Smart_Pointer<HT_Plotter_Definition> definition(new HT_RASTER_Plotter_Definition(handler));
        RASTER_DRC_Caps_Loader loader(handler);
        // Load returns true only for the printer's full capabilities file. The text without media
        // makes it return false.
        EXPECT_EQ(loader.Load(definition, HT_Caps_Loader::LOAD_ALL), c.loads);
        // The IO capabilities are read through the same definition that was passed to Load.
        const auto& pairs = definition->get_plotter_capabilities()->get_io_capabilities()->get_pairs();
        if (c.loads)
            EXPECT_EQ(pairs, (std::vector<std::pair<std::int32_t, std::int32_t>>{{5, 4}}));
        else
            EXPECT_TRUE(pairs.empty());
    }
}

// The module exports exactly its entry points: the members the host binds by name and the
// device factory.
TEST(Module_Exports, AreExactlyTheEntryPoints) {
    // nm -D --defined-only lists only the defined dynamic symbols, demangled. cut -f3- drops the
    // address and type columns but keeps the rest of each name, which may itself contain spaces.
    const std::string command = std::string("nm -D --defined-only --demangle ") + HOST_ROOT +
                                "/drivers/orvel_TQ4850_en15_32_12.so | cut -d' ' -f3-";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> exported;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string name(line);
        // This strips the trailing newline. On a line that is all newline characters, npos + 1
        // wraps to 0, so the whole line is erased.
        name.erase(name.find_last_not_of("\r\n") + 1);
        exported.insert(name);
    }
    // A non-zero status from the pipeline fails the test before the comparison.
    ASSERT_EQ(pclose(pipe), 0);
    const std::set<std::string> entry_points = {
        "HT_RASTER_Plotter_Class_Factory::HT_RASTER_Plotter_Class_Factory()",
        "HT_RASTER_Plotter_Class_Factory::~HT_RASTER_Plotter_Class_Factory()",
        "HT_RASTER_Plotter_Class_Factory::HD_Create_Caps_Loader(HT_Smart_Pointer<HT_Error_Handler>) const",
        "HT_RASTER_Plotter_Class_Factory::HD_Create_Plotter_Capabilities(wchar_t const*, wchar_t const*, wchar_t const*) const",
        "HT_RASTER_Plotter_Class_Factory::HD_Create_Plotter_Configuration(wchar_t const*, wchar_t const*, wchar_t const*) const",
        "HT_RASTER_Plotter_Class_Factory::HD_Create_Plotter_Definition(HT_Smart_Pointer<HT_Error_Handler>) const",
        "RASTER_DRC_Caps_Loader::RASTER_DRC_Caps_Loader(HT_Smart_Pointer<HT_Error_Handler>)",
        "RASTER_DRC_Caps_Loader::RASTER_DRC_Caps_Loader()",
        "RASTER_DRC_Caps_Loader::Load(HT_Smart_Pointer<HT_Plotter_Definition>, HT_Caps_Loader::Load_Policy)",
        "HT_RASTER_Plotter_Definition::CustomConfigure(Win_Window*)",
        "HT_RASTER_Plotter_Definition::Custom_Config_UI_Available()",
        "HT_RASTER_Plotter_Definition::get_driver_hints_helpfile(HT_String&, HT_String&)",
        "HT_RASTER_Plotter_Definition::get_true_device_colors(HT_Smart_Pointer<HT_Palette>) const",
        "HD_Create_Plotter_Device",
    };
    // Set equality fails both on an extra export and on a missing entry point.
    EXPECT_EQ(exported, entry_points);
}

}  // namespace
