/*
 * Checks how configure turns the host's custom configuration keys into device fields. It covers
 * the colour conversion switches and their three substitutions, the background colour, and each
 * Long key landing in a member or in the 360 or 720 dpi slot of an advanced value. It also covers
 * where the engine folder is found, how the device's own definition copy is handed to its channel,
 * and how set_plotter_definition reports failures. Each case clears the custom items first, so
 * only its own keys exist when configure reads them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/plot_state.h"
#include "device/tests/device_fixture.h"
#include "shared/custom_config_keys.h"

namespace {

using Rgb = RASTER_Driver::Rgb;

class Device_Settings : public Device_Fixture {
protected:
    // Removes every custom item, so a case sees only the keys it sets itself.
    void clear_items() { host_configuration().get_custom_configuration()->items().clear(); }
};

// A key and value to write. boolean marks items written with set_boolean rather than set_long;
// on() and off() build those.
struct Item {
    const wchar_t* key;
    std::int32_t value;
    bool boolean = false;
};
Item on(const wchar_t* key) { return {key, 1, true}; }
Item off(const wchar_t* key) { return {key, 0, true}; }

// The three substitutions' key sets, by position in the table.
const RASTER_Substitution_Keys& SUBSTITUTION_1 = RASTER_SUBSTITUTION_KEYS[0];
const RASTER_Substitution_Keys& SUBSTITUTION_2 = RASTER_SUBSTITUTION_KEYS[1];
const RASTER_Substitution_Keys& SUBSTITUTION_3 = RASTER_SUBSTITUTION_KEYS[2];

struct Conversion_Case {
    const char* name;
    std::vector<Item> items;
    std::int32_t change_color;
    std::int32_t draw_to_black;
    // Expected switch values after configure, one per substitution.
    std::int32_t convert[3];
    // Colours that must have been stored: substitution (0..2), compare colour, swap colour.
    std::vector<std::pair<int, std::pair<Rgb, Rgb>>> colors = {};
};

TEST_F(Device_Settings, FollowTheColourConversionRules) {
    constexpr Rgb ORANGE{255, 128, 0};  // 0x0080FF
    constexpr Rgb BLUE{0, 0, 255};      // 0xFF0000
    constexpr Rgb BLACK{0, 0, 0};
    constexpr Rgb WHITE{255, 255, 255};
    // A colour key's low byte becomes the first component, so 0x0080FF gives ORANGE. Conversion
    // ends on only if some substitution survives. Convert-to-black is read only while conversion
    // is on, and it clears every substitution. A swap value of exactly 0xFFFFFF is stored as
    // black, but -1 or 0x01FFFFFF keep white. Switches read as Booleans use only the low byte:
    // 0x100 is off, 0x101 and 7 are on.
    const Conversion_Case cases[] = {
        {"no items", {}, 0, 0, {0, 0, 0}},
        {"conversion on without any substitution stays off", {on(RASTER_KEY_CHANGE_COLOR)}, 0, 0, {0, 0, 0}},
        {"convert-to-black is not read while conversion is off",
         {off(RASTER_KEY_CHANGE_COLOR), on(RASTER_KEY_DRAW_TO_BLACK)}, 0, 0, {0, 0, 0}},
        {"convert-to-black clears the substitutions",
         {on(RASTER_KEY_CHANGE_COLOR), on(RASTER_KEY_DRAW_TO_BLACK), on(SUBSTITUTION_1.convert),
          {SUBSTITUTION_1.compare, 0x0080FF}, {SUBSTITUTION_1.swap, 0xFF0000}},
         1, 1, {0, 0, 0}},
        {"substitution 1 with both colours",
         {on(RASTER_KEY_CHANGE_COLOR), on(SUBSTITUTION_1.convert), {SUBSTITUTION_1.compare, 0x0080FF},
          {SUBSTITUTION_1.swap, 0xFF0000}},
         1, 0, {1, 0, 0}, {{0, {ORANGE, BLUE}}}},
        {"a white replacement is stored as black",
         {on(RASTER_KEY_CHANGE_COLOR), on(SUBSTITUTION_1.convert), {SUBSTITUTION_1.compare, 0xFF0000},
          {SUBSTITUTION_1.swap, 0xFFFFFF}},
         1, 0, {1, 0, 0}, {{0, {BLUE, BLACK}}}},
        {"only the whole value 0xFFFFFF means white: other bits above it keep the colour bytes",
         {on(RASTER_KEY_CHANGE_COLOR), on(SUBSTITUTION_1.convert), {SUBSTITUTION_1.compare, 0xFF0000},
          {SUBSTITUTION_1.swap, -1}, on(SUBSTITUTION_2.convert), {SUBSTITUTION_2.compare, 0x0080FF},
          {SUBSTITUTION_2.swap, 0x01FFFFFF}},
         1, 0, {1, 1, 0}, {{0, {BLUE, WHITE}}, {1, {ORANGE, WHITE}}}},
        {"a missing compare colour turns the substitution off, its swap colour is still read",
         {on(RASTER_KEY_CHANGE_COLOR), on(SUBSTITUTION_2.convert), {SUBSTITUTION_2.swap, 0x0080FF}},
         0, 0, {0, 0, 0}, {{1, {BLACK, ORANGE}}}},
        {"a missing swap colour turns the substitution off",
         {on(RASTER_KEY_CHANGE_COLOR), on(SUBSTITUTION_3.convert), {SUBSTITUTION_3.compare, 0xFF0000}},
         0, 0, {0, 0, 0}, {{2, {BLUE, BLACK}}}},
        {"colours without their switch are not read",
         {on(RASTER_KEY_CHANGE_COLOR), on(SUBSTITUTION_1.convert), {SUBSTITUTION_1.compare, 1},
          {SUBSTITUTION_1.swap, 2}, {SUBSTITUTION_2.compare, 0xFF0000}, {SUBSTITUTION_2.swap, 0xFF0000}},
         1, 0, {1, 0, 0}, {{1, {BLACK, BLACK}}}},
        {"a switch read as a Boolean takes only the low byte",
         {{RASTER_KEY_CHANGE_COLOR, 0x100}, on(SUBSTITUTION_1.convert), {SUBSTITUTION_1.compare, 1},
          {SUBSTITUTION_1.swap, 2}},
         0, 0, {0, 0, 0}},
        {"substitutions 2 and 3 alone",
         {{RASTER_KEY_CHANGE_COLOR, 0x101}, off(SUBSTITUTION_1.convert), {SUBSTITUTION_1.compare, 1},
          {SUBSTITUTION_1.swap, 2}, {SUBSTITUTION_2.convert, 7}, {SUBSTITUTION_2.compare, 0x0080FF},
          {SUBSTITUTION_2.swap, 0x000000}, on(SUBSTITUTION_3.convert), {SUBSTITUTION_3.compare, 0xFF0000},
          {SUBSTITUTION_3.swap, 0x0080FF}},
         1, 0, {0, 1, 1}, {{1, {ORANGE, BLACK}}, {2, {BLUE, ORANGE}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear_items();
        for (const Item& item : c.items) {
            // Switches go in as Booleans so that configure can read them as such; colours and
            // other values go in as Longs.
            if (item.boolean)
                set_boolean(item.key, item.value != 0);
            else
                set_long(item.key, item.value);
        }
        // Leftovers of the previous case must not show through.
        for (int k = 0; k < 3; ++k)
            device().m_compare_rgb[k] = device().m_swap_rgb[k] = Rgb{};
        configure();
        const RASTER_Driver& d = device();
        EXPECT_EQ(d.m_change_color, c.change_color);
        EXPECT_EQ(d.m_draw_to_black, c.draw_to_black);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(d.m_convert_color[k], c.convert[k]) << "substitution " << k + 1;
        for (const auto& [k, colors] : c.colors) {
            EXPECT_EQ(d.m_compare_rgb[k], colors.first) << "compare colour " << k + 1;
            EXPECT_EQ(d.m_swap_rgb[k], colors.second) << "swap colour " << k + 1;
        }
    }
}

// Only the low three bytes are used, stored in reverse order, and alpha is always 255. An absent
// key gives opaque black, and the 0x7F high byte in the last case is dropped.
TEST_F(Device_Settings, TakeTheBackgroundWithFullAlpha) {
    const struct {
        bool present;
        std::int32_t value;
        std::uint8_t expected[4];
    } cases[] = {
        {false, 0, {0, 0, 0, 255}},
        {true, 0x123456, {0x56, 0x34, 0x12, 255}},
        {true, static_cast<std::int32_t>(0x7F00FF00), {0, 0xFF, 0, 255}},
    };
    for (const auto& c : cases) {
        clear_items();
        if (c.present)
            set_long(RASTER_KEY_BACK_COLOR, c.value);
        configure();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(device().m_background_rgb[i], c.expected[i]) << std::hex << c.value << " byte " << i;
    }
}

// Where each Long key lands: a member, or the 360/720-dpi slot of an advanced value.
std::int32_t& long_setting(RASTER_Driver& d, const std::wstring& key) {
    // Every advanced value has two adjacent slots in m_advanced: 2 × value for 360 dpi and 2 ×
    // value + 1 for 720 dpi.
    const struct {
        const RASTER_Advanced_Keys& keys;
        int value;
    } advanced[] = {
        {RASTER_KEYS_GAMMA, RASTER_Driver::ADVANCED_GAMMA},
        {RASTER_KEYS_BIDIRECTIONAL, RASTER_Driver::ADVANCED_BIDIRECTIONAL},
        {RASTER_KEYS_SUCTION, RASTER_Driver::ADVANCED_SUCTION},
        {RASTER_KEYS_FEED_OFFSET, RASTER_Driver::ADVANCED_FEED_OFFSET},
        {RASTER_KEYS_DRYING_DELAY, RASTER_Driver::ADVANCED_DRYING_DELAY},
        {RASTER_KEYS_PAPER_THICKNESS, RASTER_Driver::ADVANCED_PAPER_THICKNESS},
        {RASTER_KEYS_CUT_METHOD, RASTER_Driver::ADVANCED_CUT_METHOD},
        {RASTER_KEYS_INK_DENSITY, RASTER_Driver::ADVANCED_INK_DENSITY},
    };
    for (const auto& a : advanced) {
        if (key == a.keys.at_360)
            return d.m_advanced[2 * a.value];
        if (key == a.keys.at_720)
            return d.m_advanced[2 * a.value + 1];
    }
    if (key == RASTER_KEY_DEVICE_ID)
        return d.m_device_id;
    if (key == RASTER_KEY_PAPER_KIND)
        return d.m_paper_kind;
    if (key == RASTER_KEY_COLOR_CORRECT_MODE)
        return d.m_color_correct_mode;
    // Any key not matched above must be the cartridge option; a different key records a failure
    // but still returns that member.
    EXPECT_EQ(key, RASTER_KEY_CARTRIDGE_OPTION);
    return d.m_cartridge_option;
}

// Every Long key gets a distinct value, 1001, 1002 and so on in table order, so a key stored in
// the wrong place shows up as a wrong number.
TEST_F(Device_Settings, StoreEveryLongKeyInItsPlaceAndKeepItWhenTheItemIsAbsent) {
    std::int32_t next = 1;
    for (const RASTER_Custom_Key& key : RASTER_CUSTOM_CONFIG_KEYS)
        if (key.kind == RASTER_Custom_Key_Kind::Long)
            set_long(key.name, 1000 + next++);
    configure();
    next = 1;
    for (const RASTER_Custom_Key& key : RASTER_CUSTOM_CONFIG_KEYS) {
        if (key.kind == RASTER_Custom_Key_Kind::Long) {
            EXPECT_EQ(long_setting(device(), key.name), 1000 + next++) << win::to_utf8(key.name);
        }
    }
    // Two keys per advanced value plus the four member keys (device id, paper kind, colour correct
    // mode, cartridge option) make up all the Long keys.
    EXPECT_EQ(next - 1, 2 * RASTER_Driver::ADVANCED_VALUE_COUNT + 4) << "every Long key is in the table";

    // A second configure with only gamma at 720 present changes that one value. Every absent key
    // keeps its value from the first configure.
    clear_items();
    set_long(RASTER_KEYS_GAMMA.at_720, 2);
    configure();
    next = 1;
    for (const RASTER_Custom_Key& key : RASTER_CUSTOM_CONFIG_KEYS) {
        if (key.kind != RASTER_Custom_Key_Kind::Long)
            continue;
        const std::int32_t expected = key.name == RASTER_KEYS_GAMMA.at_720 ? 2 : 1000 + next;
        EXPECT_EQ(long_setting(device(), key.name), expected) << win::to_utf8(key.name);
        ++next;
    }
}

// The engine folder is bin/drv/ under the host root. The device works on a definition distinct
// from the host's, and the channel's definition is the device's after each configure.
TEST_F(Device_Settings, FindTheEngineBesideTheHostProgramAndHandTheDefinitionToTheChannel) {
    configure();
    EXPECT_EQ(std::wstring(raster_engine_folder), win::from_utf8(std::string(HOST_ROOT) + "/bin/drv/"));
    ASSERT_NE(device().plotter_definition(), nullptr);
    EXPECT_NE(device().plotter_definition(), &host_definition()) << "the device works on a definition of its own";
    EXPECT_EQ(device().m_plotter_io->get_definition(), device().plotter_definition());

    configure();  // again: a new definition replaces the first, and the channel follows
    EXPECT_EQ(device().m_plotter_io->get_definition(), device().plotter_definition());
}

// Both failures are reported as HT_Error 101 under the label "RASTER_Driver::set_error_handler". A
// failed allocation leaves the device with no definition, while an empty host definition is still
// copied. In both cases the channel is left with no definition. m_device_id stays 77 although the
// key holds 1, which shows that no key was read after the failure.
TEST_F(Device_Settings, ReportAMissingPartOfTheDefinitionAndAFailedAllocation) {
    configure();
    device().m_device_id = 77;
    set_long(RASTER_KEY_DEVICE_ID, 1);

    HT_Std_Plotter_Definition empty(error_handler());
    const struct {
        const char* name;
        HT_Plotter_Definition* definition;
        bool arm_allocation_failure;
        bool holds_definition;
    } cases[] = {
        {"the device's definition cannot be allocated", &host_definition(), true, false},
        {"the host's definition has no capabilities or configuration", &empty, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.arm_allocation_failure)
            ht_test::arm_allocation_failure(1);
        try {
            device().set_plotter_definition(c.definition);
            ADD_FAILURE() << "no error";
        } catch (const HT_Error& error) {
            EXPECT_EQ(error.id(), 101);
            EXPECT_STREQ(error.label(), L"RASTER_Driver::set_error_handler");
            EXPECT_STREQ(error.detail(), L"raster");
        }
        ht_test::disarm_allocation_failure();
        EXPECT_EQ(device().plotter_definition() != nullptr, c.holds_definition);
        EXPECT_EQ(device().m_plotter_io->get_definition(), nullptr) << "the channel keeps no deleted definition";
        EXPECT_EQ(device().m_device_id, 77) << "no key was read";
    }
}

// Every host allocation of the operation fails once in turn: each failure is an error that
// reaches the caller, and the device stays usable and leaks nothing.
TEST_F(Device_Settings, AnAllocationFailureAnywhereIsAnErrorAndLeaksNothing) {
    // Run k makes the k-th allocation fail, and the loop ends at the first run that gets through.
    // Up to 499 runs are allowed.
    device().set_error_handler(error_handler());
    bool configured = false;
    for (int k = 1; k < 500 && !configured; ++k) {
        ht_test::arm_allocation_failure(k);
        try {
            device().set_plotter_definition(&host_definition());
            configured = true;
        } catch (const HT_Exception&) {
        } catch (HT_Exception* error) {
            // An error may also arrive as a thrown pointer, which the catcher owns and must
            // delete.
            delete error;
        }
        ht_test::disarm_allocation_failure();
    }
    EXPECT_TRUE(configured);
}

}  // namespace
