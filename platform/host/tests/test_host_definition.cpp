/*
 * Tests HT_Std_Plotter_Definition as a holder of parts. It starts with every part null and only
 * the error handler set, each user-interface query answers false, part setters adopt the heap
 * objects given, and the shoebox setter stores a copy. Definition_With_Factory shows a derived
 * definition filling the protected class factory member. Reference counts read through SPMP show
 * what the definition still holds or has released.
 */
#include <gtest/gtest.h>

#include "platform/host/ht_class_factory.h"
#include "platform/host/ht_error_handler.h"
#include "platform/host/ht_palette.h"
#include "platform/host/tests/host_balance.h"

namespace {
// A driver's definition sets its own class factory into the protected member.
class Definition_With_Factory : public HT_Std_Plotter_Definition {
public:
    // Installs a factory in the constructor so get_class_factory answers non-null for this type.
    explicit Definition_With_Factory(HT_Smart_Pointer<HT_Error_Handler> handler)
        : HT_Std_Plotter_Definition(std::move(handler)) {
        m_cf = new HT_Std_Plotter_Class_Factory;
    }
};
}  // namespace

class Host_Definition_Test : public Host_Balance {
protected:
    // Shared with each definition a test creates; its reference count shows whether the definition
    // let it go.
    HT_Smart_Pointer<HT_Error_Handler> handler{new HT_Error_Handler};
};

TEST_F(Host_Definition_Test, StartsEmptyAndAnswersNoUserInterface) {
    HT_Std_Plotter_Definition definition(handler);
    EXPECT_FALSE(definition.get_meta_capabilities());
    EXPECT_FALSE(definition.get_plotter_capabilities());
    EXPECT_FALSE(definition.get_plotter_configuration());
    EXPECT_FALSE(definition.get_shoebox());
    EXPECT_FALSE(definition.get_class_factory());
    EXPECT_FALSE(definition.get_bidi_capabilities());
    EXPECT_FALSE(definition.get_bidi_configuration());
    EXPECT_FALSE(definition.get_plotter_validator());
    EXPECT_EQ(definition.get_error_handler().get(), handler.get());
    HT_String file, topic;
    EXPECT_FALSE(definition.Custom_Config_UI_Available());
    EXPECT_FALSE(definition.CustomConfigure(nullptr));
    EXPECT_FALSE(definition.DevmodeConfigure(nullptr));
    EXPECT_FALSE(definition.Longplot_UI_Available());
    EXPECT_FALSE(definition.LongplotUI(nullptr));
    EXPECT_FALSE(definition.get_driver_hints_helpfile(file, topic));
    HT_Smart_Pointer<HT_Palette> palette(new HT_Palette);
    EXPECT_FALSE(definition.get_true_device_colors(palette));
    // After get_true_device_colors refuses, only `palette` itself still references the palette.
    EXPECT_EQ(SPMP()->reference_count(palette.get()), 1);  // the copy passed in was released
}

TEST_F(Host_Definition_Test, PartSettersAdoptAndDeletingTheDefinitionReleasesThem) {
    auto* definition = new Definition_With_Factory(handler);
    ASSERT_TRUE(definition);
    ASSERT_TRUE(definition->get_class_factory());
    auto* meta = new HT_Meta_Capabilities;
    auto* capabilities = new HT_Std_Plotter_Capabilities;
    auto* configuration = new HT_Std_Plotter_Configuration;
    ASSERT_TRUE(meta && capabilities && configuration);
    definition->set_meta_capabilities(meta);
    definition->set_plotter_capabilities(capabilities);
    definition->set_plotter_configuration(configuration);
    // The very pointers passed in come back, and the count stays at 1, so these setters adopt
    // rather than copy.
    EXPECT_EQ(definition->get_meta_capabilities().get(), meta);  // adopted, not copied
    EXPECT_EQ(definition->get_plotter_capabilities().get(), capabilities);
    EXPECT_EQ(definition->get_plotter_configuration().get(), configuration);
    EXPECT_EQ(SPMP()->reference_count(meta), 1);
    // Replacing a part releases the previous one (the fixture sees the deletion).
    definition->set_plotter_configuration(new HT_Std_Plotter_Configuration);
    delete definition;  // releases every part, the factory and its handler reference
    // Once the definition is deleted, only the fixture's own reference to the handler remains.
    EXPECT_EQ(SPMP()->reference_count(handler.get()), 1);
}

TEST_F(Host_Definition_Test, ShoeboxSetterKeepsACopyThatSharesThePlot) {
    HT_Std_Plotter_Definition definition(handler);
    HT_Shoebox shoebox;
    HT_Smart_Pointer<HT_Plot> plot(new HT_Plot);
    shoebox.set_plot(plot);
    HT_CAD_Shoebox cad;
    cad.set_folder(L"c:\\");
    shoebox.set_cad_shoebox(&cad);
    definition.set_shoebox(&shoebox);
    HT_Smart_Pointer<HT_Shoebox> held = definition.get_shoebox();
    ASSERT_TRUE(held);
    // The held shoebox is a copy, yet it shares the same plot and carries the CAD shoebox's
    // folder.
    EXPECT_NE(held.get(), &shoebox);
    EXPECT_EQ(held->get_plot().get(), plot.get());
    EXPECT_STREQ(held->get_cad_shoebox()->get_folder(), L"c:\\");

    // The shoebox copy is the first allocation; when it fails the setter throws and the earlier
    // copy stays installed.
    ht_test::arm_allocation_failure(1);
    EXPECT_THROW(definition.set_shoebox(&shoebox), HT_Error);
    ht_test::disarm_allocation_failure();
    EXPECT_EQ(definition.get_shoebox().get(), held.get());  // kept on failure
}
