/*
 * Checks media_refusal, which decides whether the printer chosen by the custom Device_ID item
 * takes a configured media at a resolution, and printers_taking, which lists the printer models
 * that take a media of a source. config_of builds each configuration from a source, a media name,
 * an optional Device_ID and an optional printable area.
 */
#include <gtest/gtest.h>

#include "host/printer_media.h"

namespace {

// Device_ID is added only when it is given, so std::nullopt tests the configuration without one.
Plot_Config config_of(const char* source, const char* name, std::optional<std::int32_t> device_id,
                      std::optional<std::array<float, 4>> area = {}) {
    Plot_Config config;
    config.media_source = source;
    config.media_name = name;
    config.printable_area = area;
    // The item is pushed as Custom_Item_Setting{"Device_ID", false, id}, one entry per
    // configuration.
    if (device_id)
        config.custom_items.push_back(Custom_Item_Setting{"Device_ID", false, *device_id});
    return config;
}

// The cases use the first two values of the printable area as its left and right edges: {10,
// 613.66} is 603.66 mm wide. At 360 dpi, 603.7 mm is 8556.9 dots and 603.8 mm is 8558.3, while
// 609.6 mm, or 24 inches, is 8640.
TEST(Printer_Media, TheConfiguredPrinterMustTakeTheMediaBeforeAPlot) {
    struct Case {
        const char* name;
        Plot_Config config;
        double dpi;
        const char* refusal;  // empty: taken
    };
    const Case cases[] = {
        {"A4 roll on the 24-inch", config_of("P0", "A4_Roll_Paper_Portrait", 0), 360, ""},
        {"no Device_ID is the 24-inch", config_of("P0", "A0_Roll_Paper_Portrait", std::nullopt), 360,
         "A0_Roll_Paper_Portrait is a media of the 44-inch printer; the configuration selects the 24-inch (custom "
         "Device_ID 0)"},
        {"A0 roll on the 44-inch", config_of("P0", "A0_Roll_Paper_Portrait", 1), 720, ""},
        {"A1 landscape roll only on the 44-inch", config_of("P0", "A1_Roll_Paper_Landscape", 0), 360,
         "A1_Roll_Paper_Landscape is a media of the 44-inch printer"},
        {"ARCH D sheet on the 24-inch", config_of("P2", "ARCH_D_Sheet", 0), 360, ""},
        {"ARCH E sheet on the 24-inch", config_of("P2", "ARCH_E_Sheet", 0), 360,
         "ARCH_E_Sheet is a media of the 44-inch printer"},
        {"ANSI E save roll on the 24-inch", config_of("P1", "ANSI_E_Save_Roll_Paper", 0), 360,
         "ANSI_E_Save_Roll_Paper is a media of the 44-inch printer"},
        {"a sheet name under the roll source", config_of("P0", "A4_Sheet", 1), 360,
         "A4_Sheet is no media of source P0 of either printer"},
        {"no such printer", config_of("P0", "A4_Roll_Paper_Portrait", 2), 360,
         "the configuration selects no printer of this driver (custom Device_ID 2; 0 selects the 24-inch, 1 the "
         "44-inch)"},
        // The user's own paper: the printable width cut to whole dots, and the side margins
        // of 84 dots at 360 dpi (168 at 720), no wider than 8640 dots at 360 dpi.
        {"user-defined at the 24-inch's width", config_of("P0", "UserDefined", 0, {{0, 603.7f, 0, 100}}), 360, ""},
        {"user-defined just wider", config_of("P0", "UserDefined", 0, {{0, 603.8f, 0, 100}}), 360,
         "the user-defined paper is 603.8 mm wide; the configuration selects the 24-inch (custom Device_ID 0), "
         "which takes paper up to 609.6 mm wide, a printable width of at most 603.6 mm"},
        {"user-defined at 720 dpi", config_of("P2", "UserDefined", 0, {{10, 613.66f, 0, 100}}), 720, ""},
        {"user-defined just wider at 720 dpi", config_of("P2", "UserDefined", 0, {{10, 613.72f, 0, 100}}), 720,
         "the user-defined paper is 603.7 mm wide"},
        {"a User- name is the user's own paper", config_of("P1", "User-Banner", 0, {{0, 1000, 0, 100}}), 360,
         "the user-defined paper is 1000.0 mm wide"},
        {"1000 mm on the 44-inch", config_of("P0", "UserDefined", 1, {{0, 1000, 0, 100}}), 360, ""},
        {"wider than the 44-inch", config_of("P0", "UserDefined", 1, {{0, 1200, 0, 100}}), 360,
         "the 44-inch (custom Device_ID 1), which takes paper up to 1117.6 mm wide, a printable width of at most "
         "1111.6 mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> refusal = media_refusal(c.config, c.dpi);
        // An empty expected text means the media must be taken; otherwise the refusal only has to
        // contain it.
        if (c.refusal[0] == '\0') {
            // gtest builds the message only on failure, and a failure here means refusal holds
            // text, so *refusal is read only when it is set.
            EXPECT_FALSE(refusal) << *refusal;
        } else {
            ASSERT_TRUE(refusal);
            // The expected text may be only part of the refusal, such as the media name without
            // the printer that was selected.
            EXPECT_NE(refusal->find(c.refusal), std::string::npos) << *refusal;
        }
    }
}

// The names must come in the order printers_taking returns them, the 24-inch before the 44-inch. A
// roll name under the sheet source P2 must give no printer at all.
TEST(Printer_Media, NamesThePrintersThatTakeEachMedia) {
    struct Case {
        const char* source;
        const char* media;
        std::vector<std::string> printers;
    };
    const Case cases[] = {
        {"P0", "A4_Roll_Paper_Landscape", {"24-inch", "44-inch"}},
        {"P0", "ARCH_E_Roll_Paper_Portrait", {"44-inch"}},
        {"P1", "ARCH_D_Save_Roll_Paper", {"24-inch", "44-inch"}},
        {"P2", "A0_Sheet", {"44-inch"}},
        {"P2", "UserDefined", {"24-inch", "44-inch"}},
        {"P2", "A4_Roll_Paper_Portrait", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.media);
        std::vector<std::string> printers;
        for (const Printer_Model* printer : printers_taking(c.source, c.media))
            printers.push_back(printer->name);
        // Vector equality checks both the count and the order of the names.
        EXPECT_EQ(printers, c.printers);
    }
}

}  // namespace
