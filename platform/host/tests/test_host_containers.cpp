/*
 * Tests the plotter capability, configuration, shoebox and meta-capability containers through
 * their setters, getters and clone. Setters that take a pointer store their own separately
 * allocated copy, so the caller may delete or reuse its object afterwards. clone copies every
 * component and nested entry, so edits to the copy never reach the original. Two helpers build the
 * inputs: sample_media makes one roll description, set as the default, and one source holding an
 * A4 size, and fill installs that media plus one component of every other kind from locals that
 * die on return. Armed allocation failures check that clone answers null and that setters throw
 * while keeping the old component.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/host/ht_class_factory.h"
#include "platform/host/tests/host_balance.h"

namespace {
// Builds the media used by several tests: "Roll" is both the only description and the default, and
// the A4_Sheet size inside source P2 names a description "Sheet" that no description carries,
// which the lookup test uses to reach the default.
HT_Media_Capabilities sample_media() {
    HT_Media_Capabilities media;
    HT_Media_Description roll(L"Roll");
    roll.set_resolution_flag(1);
    media.descriptions().add(roll);
    media.descriptions().set_default(L"Roll");
    HT_Media_Source source(L"P2");
    HT_Media_Size a4(L"A4_Sheet");
    a4.set_size(210, 297);
    // The second value is the one read back as x_max (207) by the setter test.
    a4.set_printable_area({3, 207, 3, 282});
    a4.set_description_name(L"Sheet");
    source.sizes().add(a4);
    media.sources().add(source);
    return media;
}

// Fills a capabilities container with one component of each kind.
void fill(HT_Plotter_Capabilities& capabilities) {
    // Every component here is a local that is destroyed when fill returns, so the container must
    // hold copies for any later read to work.
    const HT_Media_Capabilities media = sample_media();
    capabilities.set_media_capabilities(&media);
    HT_Plotter_IO_Capabilities io;
    // Exactly one IO pair, so after the clone test adds a pair to the copy the original must still
    // count 1.
    io.add_pair(5, 4);
    capabilities.set_io_capabilities(&io);
    HT_Pen_Capabilities pens;
    capabilities.set_phys_pen_capabilities(&pens);
    HT_Raster_Capabilities raster;
    capabilities.set_raster_capabilities(&raster);
    HT_Linetype_Capabilities linetypes;
    capabilities.set_linetype_capabilities(&linetypes);
    HT_ResColorMem_Capabilities rcm;
    // One colour depth of 256 holding one 360 by 360 resolution: index pair 0,0 is the only valid
    // selection, which the select test relies on.
    HT_ResColorMem depth(L"Color_256");
    depth.set_color_depth(256);
    HT_Resolution dpi(L"360");
    dpi.set_resolution(360, 360);
    depth.resolutions().add(dpi);
    rcm.color_depths().add(depth);
    capabilities.set_res_color_mem_capabilities(&rcm);
    HT_InitTerm_Capabilities init_term;
    capabilities.set_init_term_capabilities(&init_term);
    HT_Custom_Capabilities custom;
    custom.items().add(HT_Custom_Capability(L"Device_ID"));
    capabilities.set_custom_capabilities(&custom);
}
}  // namespace

// Fixture for this file; it adds nothing to Host_Balance.
class Host_Containers_Test : public Host_Balance {};

// Passes a heap object, then deletes it before reading through the held pointer; this only works
// because the setter made its own allocation, shown by the differing pointers.
TEST_F(Host_Containers_Test, CapabilitySettersKeepTheirOwnCopy) {
    HT_Std_Plotter_Capabilities capabilities;
    auto* media = new HT_Media_Capabilities(sample_media());
    ASSERT_TRUE(media);
    capabilities.set_media_capabilities(media);
    HT_Smart_Pointer<HT_Media_Capabilities> held = capabilities.get_media_capabilities();
    ASSERT_TRUE(held);
    EXPECT_NE(held.get(), media);
    delete media;  // the caller's object; the container holds a copy
    HT_Smart_Pointer<HT_Media_Size> a4 = held->find_media_size(L"A4_Sheet");
    ASSERT_TRUE(a4);
    EXPECT_FLOAT_EQ(a4->get_printable_area().x_max, 207.0f);
    // A null argument empties the slot instead of copying anything.
    capabilities.set_media_capabilities(nullptr);
    EXPECT_FALSE(capabilities.get_media_capabilities());
}

TEST_F(Host_Containers_Test, CapabilitiesCloneIsDeep) {
    HT_Std_Plotter_Capabilities original;
    fill(original);
    // clone hands back a raw owning pointer of the base type, freed here by unique_ptr; the
    // dynamic_cast shows the copy keeps the standard derived type.
    std::unique_ptr<HT_Plotter_Capabilities> copy(original.clone());
    ASSERT_TRUE(copy);
    ASSERT_TRUE(dynamic_cast<HT_Std_Plotter_Capabilities*>(copy.get()));
    EXPECT_NE(copy->get_media_capabilities().get(), original.get_media_capabilities().get());
    EXPECT_NE(copy->get_res_color_mem_capabilities().get(), original.get_res_color_mem_capabilities().get());
    EXPECT_NE(copy->get_custom_capabilities().get(), original.get_custom_capabilities().get());
    // One level deeper: the first colour-depth entry must also be a new object, not shared between
    // the two containers.
    EXPECT_NE(copy->get_res_color_mem_capabilities()->get_color_depth_entry(0).get(),
              original.get_res_color_mem_capabilities()->get_color_depth_entry(0).get());
    // Changing the copy leaves the original alone.
    copy->get_io_capabilities()->add_pair(5, 8);
    // Renaming the copy's only source from P2 to P0 must leave the original still findable under
    // P2.
    copy->get_media_capabilities()->sources().at(0)->set_name(L"P0");
    EXPECT_EQ(original.get_io_capabilities()->get_pairs().size(), 1u);
    EXPECT_TRUE(original.get_media_capabilities()->sources().find(L"P2"));
    // Components installed empty must still be present, as non-null objects, in the copy.
    EXPECT_TRUE(copy->get_init_term_capabilities());
    EXPECT_TRUE(copy->get_linetype_capabilities());
    EXPECT_TRUE(copy->get_phys_pen_capabilities());
    EXPECT_TRUE(copy->get_raster_capabilities());
}

// Fails the first allocation, then the second, and so on until a clone succeeds; every failing run
// must answer null instead of throwing. For a clone needing 15 allocations, runs 1 to 15 answer
// null and run 16 is the first success.
TEST_F(Host_Containers_Test, CloneAnswersNullWhenAnyAllocationFailsAndLeaksNothing) {
    HT_Std_Plotter_Capabilities original;
    fill(original);
    int failing = 1;
    for (;; ++failing) {
        ht_test::arm_allocation_failure(failing);
        std::unique_ptr<HT_Plotter_Capabilities> copy(original.clone());
        // Disarmed straight after clone so the checks and the next run allocate normally.
        ht_test::disarm_allocation_failure();
        if (copy)
            break;
        // Stops the search at 200 armed positions.
        ASSERT_LT(failing, 200) << "clone never succeeded";
    }
    // More than ten is required because each component and each nested entry gets its own
    // allocation.
    EXPECT_GT(failing, 10) << "a deep copy allocates every component and entry";
}

// The first allocation after arming is the setter's copy of `other`; it must throw HT_Error with
// the memory id and the setter's name as label.
TEST_F(Host_Containers_Test, SetterThatCannotCopyThrowsAllocationErrorAndKeepsTheComponent) {
    HT_Std_Plotter_Configuration configuration;
    HT_Media_Configuration media;
    media.set_media_name(L"A4_Sheet");
    configuration.set_media_configuration(&media);
    HT_Media_Configuration other;
    other.set_media_name(L"A1_Sheet");
    ht_test::arm_allocation_failure(1);
    try {
        configuration.set_media_configuration(&other);
        FAIL() << "no exception";
    } catch (const HT_Error& error) {
        EXPECT_EQ(error.id(), HT_ERROR_MEMORY_ALLOCATION);
        EXPECT_STREQ(error.ansi_label(), "HT_Std_Plotter_Configuration::set_media_configuration");
    }
    // The A4_Sheet configuration installed before the failure is still the one held.
    EXPECT_STREQ(configuration.get_media_configuration()->get_media_name(), L"A4_Sheet");
}

// Sets a distinct value in each configuration component so every one can be seen in the clone.
TEST_F(Host_Containers_Test, ConfigurationCloneCopiesEveryComponent) {
    HT_Std_Plotter_Configuration original;
    HT_Media_Configuration media;
    media.set_source_name(L"P0");
    media.set_copy_count(3);
    media.set_printable_area({3, 213, 3, 294});
    media.set_orientation(1);
    original.set_media_configuration(&media);
    HT_Plotter_IO_Configuration io;
    io.set_device_path(L"/tmp/plot.prn");
    original.set_io_configuration(&io);
    HT_ResColorMem_Configuration rcm;
    HT_ResColorMem_Settings settings;
    // The first value comes back as the colour depth, negative sign kept (-256), and the third as
    // the x resolution (720).
    settings.set(-256, 0, 720, 720);
    // Depth index 2 and resolution index 1 are stored as given and read back from the clone.
    rcm.set_current(2, 1, settings);
    original.set_res_color_mem_configuration(&rcm);
    HT_InitTerm_Configuration init_term;
    original.set_init_term_configuration(&init_term);
    HT_Pen_Configuration pens;
    original.set_phys_pen_configuration(&pens);
    HT_Custom_Configurations custom;
    custom.set_item(L"Device_ID", HT_Std_Long_Custom_Data(1));
    original.set_custom_configuration(&custom);

    std::unique_ptr<HT_Plotter_Configuration> copy(original.clone());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->get_custom_configuration().get(), original.get_custom_configuration().get());
    EXPECT_EQ(copy->get_custom_configuration()->find(L"Device_ID")->get_data()->get_integer_value(), 1);
    EXPECT_EQ(copy->get_media_configuration()->get_copy_count(), 3);
    EXPECT_FLOAT_EQ(copy->get_media_configuration()->get_printable_area().x_max, 213.0f);
    EXPECT_EQ(copy->get_media_configuration()->get_orientation(), 1);
    EXPECT_STREQ(copy->get_io_configuration()->get_device_path(), L"/tmp/plot.prn");
    EXPECT_EQ(copy->get_res_color_mem_configuration()->get_current_color_depth_index(), 2);
    EXPECT_EQ(copy->get_res_color_mem_configuration()->get_current_resolution_index(), 1);
    EXPECT_EQ(copy->get_res_color_mem_configuration()->get_current_color_depth(), -256);
    EXPECT_FLOAT_EQ(copy->get_res_color_mem_configuration()->get_current_x_resolution(), 720.0f);
    EXPECT_TRUE(copy->get_init_term_configuration());
    EXPECT_TRUE(copy->get_phys_pen_configuration());
    // The clone is reported as not validated.
    EXPECT_FALSE(copy->get_validated());
}

TEST_F(Host_Containers_Test, ResColorMemSelectTakesTheEntryOrRefusesOutsideIndexes) {
    HT_Std_Plotter_Capabilities capabilities;
    fill(capabilities);
    HT_Smart_Pointer<HT_ResColorMem_Capabilities> rcm = capabilities.get_res_color_mem_capabilities();
    HT_ResColorMem_Configuration configuration;
    // Index pair 0,0 is the only valid one, so select succeeds and copies depth 256 and x
    // resolution 360 into the configuration.
    EXPECT_TRUE(configuration.select(*rcm, 0, 0));
    EXPECT_EQ(configuration.get_current_color_depth(), 256);
    EXPECT_FLOAT_EQ(configuration.get_current_x_resolution(), 360.0f);
    // Each pair is out of range on one side, either one past the single entry or -1, and must be
    // refused.
    for (auto [depth, resolution] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{-1, 0}, std::pair{0, -1}})
        EXPECT_FALSE(configuration.select(*rcm, depth, resolution)) << depth << "," << resolution;
    // Refused selections leave the earlier depth index 0 in place.
    EXPECT_EQ(configuration.get_current_color_depth_index(), 0);
    // get_color_depth_entry answers null both below zero and at the count of one.
    EXPECT_FALSE(rcm->get_color_depth_entry(-1));
    EXPECT_FALSE(rcm->get_color_depth_entry(1));
}

// find_media_description falls back to the default when no name matches, while find_media_size
// needs the whole name; with no default set the description lookup answers null.
TEST_F(Host_Containers_Test, MediaDescriptionLookupFallsBackToTheDefault) {
    const HT_Media_Capabilities media = sample_media();
    EXPECT_EQ(media.find_media_description(L"Roll")->get_resolution_flag(), 1);
    EXPECT_STREQ(media.find_media_description(L"Sheet")->get_name(), L"Roll");  // default entry
    EXPECT_FALSE(media.find_media_size(L"A4"));                                 // no prefix matches
    HT_Media_Capabilities without_default;
    EXPECT_FALSE(without_default.find_media_description(L"Roll"));
}

// clone gives the copy its own CAD shoebox but the same HT_Plot, so progress flags set on either
// side are seen through both.
TEST_F(Host_Containers_Test, ShoeboxCopySharesThePlotButNotTheCadShoebox) {
    HT_Shoebox host_shoebox;
    HT_CAD_Shoebox cad;
    // A fresh CAD shoebox answers a null plot-to-file name, not an empty string.
    EXPECT_EQ(cad.get_plot_to_file_name(), nullptr);
    cad.set_folder(L"c:\\");
    cad.set_plot_to_file_name(L"/tmp/out.prn");
    host_shoebox.set_cad_shoebox(&cad);
    auto* plot = new HT_Plot;
    ASSERT_TRUE(plot);
    host_shoebox.set_plot(plot);

    std::unique_ptr<HT_Shoebox> device_copy(host_shoebox.clone());
    ASSERT_TRUE(device_copy);
    EXPECT_NE(device_copy->get_cad_shoebox().get(), host_shoebox.get_cad_shoebox().get());
    EXPECT_STREQ(device_copy->get_cad_shoebox()->get_folder(), L"c:\\");
    EXPECT_STREQ(device_copy->get_cad_shoebox()->get_plot_to_file_name(), L"/tmp/out.prn");

    HT_Plot_Progress* progress = device_copy->get_plot()->get_progress();
    EXPECT_EQ(progress->query(HT_Plot_Progress::QUERY_ABORT), 0);
    // An abort requested through the original's plot shows up in the copy's progress object,
    // proving the plot is shared.
    host_shoebox.get_plot()->get_progress()->request_abort();
    EXPECT_NE(progress->query(HT_Plot_Progress::QUERY_ABORT), 0);
    // Query code 1 still answers 0 after the abort request.
    EXPECT_EQ(progress->query(1), 0);
    // A signal sent through the copy is seen by the original, and last_signal then answers 2.
    progress->signal(HT_Plot_Progress::SIGNAL_WRITE_FAILED);
    EXPECT_TRUE(host_shoebox.get_plot()->get_progress()->write_failure_signalled());
    EXPECT_EQ(progress->last_signal(), 2);
}

TEST_F(Host_Containers_Test, MetaCapabilitiesCopyIsDeepAndRecordsSettingsUnchanged) {
    HT_Meta_Capabilities meta;
    meta.set_version(L"1.00");
    meta.set_maker(L" - by ORVEL");
    HT_Model model;
    // Numeric settings are kept in call order as given and come back as {0,0} then {1,0}.
    model.set_numeric_settings(0, 0);
    model.set_numeric_settings(1, 0);
    // Four pairs under the same key 5; all are kept, in insertion order, duplicates of the key
    // included.
    for (auto [key, value] : {std::pair{5, 3}, std::pair{5, 4}, std::pair{5, 7}, std::pair{5, 8}})
        model.add_pair(key, value);
    // set_text_setting accepts index 5 with empty text and refuses index 6; get_text_setting
    // answers null for -1.
    EXPECT_TRUE(model.set_text_setting(5, L""));
    EXPECT_FALSE(model.set_text_setting(6, L"x"));
    EXPECT_EQ(model.get_text_setting(-1), nullptr);
    model.set_descriptor(L"ORVEL TQ4850");
    meta.set_model(&model);
    HT_Family family;
    family.set_descriptor(L"ORVEL TQ4850 Series");
    meta.set_family(&family);

    // The clone must own a new model while carrying over its descriptor, pairs, settings, the
    // family and the maker text.
    std::unique_ptr<HT_Meta_Capabilities> copy(meta.clone());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->get_model().get(), meta.get_model().get());
    EXPECT_STREQ(copy->get_model()->get_descriptor(), L"ORVEL TQ4850");
    EXPECT_STREQ(copy->get_family()->get_descriptor(), L"ORVEL TQ4850 Series");
    const std::vector<std::pair<std::int32_t, std::int32_t>> pairs{{5, 3}, {5, 4}, {5, 7}, {5, 8}};
    EXPECT_EQ(copy->get_model()->get_pairs(), pairs);
    const std::vector<std::pair<std::int32_t, std::int32_t>> settings{{0, 0}, {1, 0}};
    EXPECT_EQ(copy->get_model()->get_numeric_settings(), settings);
    EXPECT_STREQ(copy->get_maker(), L" - by ORVEL");
}
