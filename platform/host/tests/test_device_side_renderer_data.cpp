/*
 * Tests the renderer data's action table and the small counted and option types around it. A new
 * renderer data holds HT_ACTION_COUNT records, each enabled, with a null function and the renderer
 * data itself as object. After set_standard_actions(false), records left unset read disabled with
 * a null function. set_action installs a function with optional data, but only for numbers inside
 * the table. The file also covers deletion on the last release of HT_Counted, palette sharing in
 * renderer options, and lookups in the option table.
 */
#include "platform/host/ht_renderer_data.h"

#include <gtest/gtest.h>

#include "platform/host/tests/host_balance.h"

namespace {
class Renderer_Data_Test : public Host_Balance {};

// Counts calls, so the test can confirm that the stored pointer still reaches draw_dot.
int dot_calls = 0;
void draw_dot(HT_Renderer_Data*, const void*, int) { ++dot_calls; }
void clear_buffer(HT_Renderer_Data*) {}

// Owns a renderer data made with the host allocator, as the host makes devices.
struct Renderer_Data_Holder {
    HT_Renderer_Data* data = new HT_Renderer_Data;
    // The destructor deletes data, so the object is freed even when an ASSERT returns early from
    // the test.
    ~Renderer_Data_Holder() { delete data; }
};

TEST_F(Renderer_Data_Test, NewRendererDrawsEveryActionWithTheHostsStandardCode) {
    Renderer_Data_Holder holder;
    ASSERT_NE(holder.data, nullptr);
    for (int32_t number = 0; number < HT_ACTION_COUNT; ++number) {
        HT_Action record = holder.data->action(number);
        EXPECT_EQ(record.enabled, 1) << number;
        EXPECT_EQ(record.function, nullptr) << number;
        EXPECT_EQ(record.object, holder.data) << number;
    }
}

TEST_F(Renderer_Data_Test, InstalledActionsRecordObjectFunctionDataAndEnabled) {
    Renderer_Data_Holder holder;
    HT_Renderer_Data& data = *holder.data;
    data.set_standard_actions(false);
    ASSERT_TRUE(data.set_action(ACTION_DRAW_DCI_DOT, &draw_dot));
    ASSERT_TRUE(data.set_action(ACTION_CLEAR_DRAWING_BUFFER, &clear_buffer, 7));
    // A null function leaves this record disabled; it falls into the default branch below.
    ASSERT_TRUE(data.set_action(ACTION_DRAW_RGB32_IMAGE, nullptr));

    for (int32_t number = 0; number < HT_ACTION_COUNT; ++number) {
        HT_Action record = data.action(number);
        switch (number) {
        case ACTION_DRAW_DCI_DOT:
            EXPECT_EQ(record.object, &data);
            // The function is stored as HT_Action_Function, so it is compared after the same cast.
            // Data is 0 when set_action is given none.
            EXPECT_EQ(record.function, reinterpret_cast<HT_Action_Function>(&draw_dot));
            EXPECT_EQ(record.data, 0);
            EXPECT_EQ(record.enabled, 1);
            break;
        case ACTION_CLEAR_DRAWING_BUFFER:
            EXPECT_EQ(record.function, reinterpret_cast<HT_Action_Function>(&clear_buffer));
            EXPECT_EQ(record.data, 7);
            EXPECT_EQ(record.enabled, 1);
            break;
        default:
            EXPECT_EQ(record.enabled, 0) << "action " << number << " left enabled";
            EXPECT_EQ(record.function, nullptr) << number;
        }
    }

    // The renderer calls an action back through its own signature.
    HT_Action dot = data.action(ACTION_DRAW_DCI_DOT);
    dot_calls = 0;
    // The pointer is cast back to draw_dot's own type before the call, with the record's object as
    // first argument.
    reinterpret_cast<void (*)(HT_Renderer_Data*, const void*, int)>(dot.function)(dot.object, nullptr, 0);
    EXPECT_EQ(dot_calls, 1);
}

TEST_F(Renderer_Data_Test, ActionNumbersOutsideTheTableAreRefused) {
    Renderer_Data_Holder holder;
    // Numbers -1, one past the end and far past are refused, and reading them gives a disabled
    // record with a null object.
    for (int32_t number : {-1, HT_ACTION_COUNT, 100000}) {
        EXPECT_FALSE(holder.data->set_action(number, &draw_dot)) << number;
        HT_Action record = holder.data->action(number);
        EXPECT_EQ(record.enabled, 0) << number;
        EXPECT_EQ(record.object, nullptr) << number;
    }
}

TEST_F(Renderer_Data_Test, CountedObjectIsDeletedByItsLastRelease) {
    long live_before = ht_test::live_object_count();
    HT_Counted* counted = new HT_Counted;
    ASSERT_NE(counted, nullptr);
    // add_reference and release_reference answer the new count. The release that reaches 0 deletes
    // the object, which brings the live count back.
    EXPECT_EQ(counted->add_reference(), 1);
    EXPECT_EQ(counted->add_reference(), 2);
    EXPECT_EQ(counted->release_reference(), 1);
    EXPECT_EQ(ht_test::live_object_count(), live_before + 1);
    EXPECT_EQ(counted->release_reference(), 0);
    EXPECT_EQ(ht_test::live_object_count(), live_before);
}

TEST_F(Renderer_Data_Test, RendererOptionsShareThePaletteWithoutSeeingLaterWrites) {
    HT_Palette palette;
    ASSERT_TRUE(palette.set_entry(0, HT_RGBA{1, 2, 3, 255}));
    HT_Renderer_Options options;
    options.set_palette(palette);
    // set_palette shares the block, so the count is 2. The write below then detaches palette, and
    // options keeps the old entry.
    EXPECT_EQ(palette.share_count(), 2);
    ASSERT_TRUE(palette.set_entry(0, HT_RGBA{9, 9, 9, 255}));
    EXPECT_EQ(options.palette().entry(0), (HT_RGBA{1, 2, 3, 255}));

    HT_Renderer_Options copy = options;
    copy.set_bitonal_format(3);
    EXPECT_EQ(options.bitonal_format().format, 1);
    EXPECT_EQ(copy.bitonal_format().format, 3);
    // After the detach, options alone held its block; the copy of options shares it, so the count
    // is 2.
    EXPECT_EQ(options.palette().share_count(), 2);
}

TEST_F(Renderer_Data_Test, OptionTableTellsAbsentOptionsApart) {
    HT_Option_Table table;
    table.set_option(L"quality", 720);
    // A null name is ignored, so the count stays 1 and a null lookup fails. A missed lookup leaves
    // value at -5.
    table.set_option(nullptr, 1);
    int32_t value = -5;
    EXPECT_FALSE(table.find_option(L"absent", value));
    EXPECT_FALSE(table.find_option(nullptr, value));
    EXPECT_EQ(value, -5);
    EXPECT_TRUE(table.find_option(L"quality", value));
    EXPECT_EQ(value, 720);
    EXPECT_EQ(table.option_count(), 1u);
    EXPECT_TRUE(table.remove_option(L"quality"));
    EXPECT_FALSE(table.remove_option(L"quality"));
}
}  // namespace
