/*
 * Builds the driver's own copy of a host plotter definition and reads its custom configuration
 * items into driver fields. set_plotter_definition clones the host's meta capabilities,
 * capabilities and configuration, and passes the shoebox on as it is. It then reads the
 * colour-conversion items and the 32-bit settings from the copied configuration, finds the engine
 * folder, re-attaches the output channel and initialises the palette. Every item goes through
 * read_item, which gives a present/absent integer. A missing 32-bit setting keeps its previous
 * value, while a missing colour item switches its conversion off.
 */
#include <cwchar>
#include <memory>

#include "device/plot_state.h"
#include "device/raster_driver.h"
#include "platform/host/host_interface.h"
#include "platform/win/windows.h"
#include "plugin/driver_errors.h"
#include "plugin/plotter_definition.h"
#include "shared/custom_config_keys.h"
#include "ui/resources/resource.h"

namespace {

// Label given with each error that set_plotter_definition raises.
constexpr const wchar_t* SET_DEFINITION_LABEL = L"RASTER_Driver::set_error_handler";

// The value of a custom configuration item; nothing when the item, or its data, is absent.
struct Custom_Value {
    bool present = false;
    std::int32_t value = 0;
};

// Walks items, then item, then data. A missing link gives present false and value 0, which callers
// that ignore present read as 0.
Custom_Value read_item(const HT_Custom_Configurations* items, const wchar_t* key)
{
    if (!items)
        return {};
    HT_Smart_Pointer<HT_Custom_Config_Item> item = items->find(key);
    if (!item)
        return {};
    HT_Smart_Pointer<HT_Custom_Data> data = item->get_data();
    if (!data)
        return {};
    return {true, data->get_integer_value()};
}

// Only the lowest byte counts: 0x100 reads as 0 and 0x101 as 1.
std::int32_t as_boolean(std::int32_t value) { return (value & 0xFF) != 0 ? 1 : 0; }

// The lowest three bytes fill Rgb's members in declaration order, and the top byte is dropped.
RASTER_Driver::Rgb as_color(std::uint32_t value)
{
    return {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF),
            static_cast<std::uint8_t>((value >> 16) & 0xFF)};
}

// A replacement colour of white (the whole value 0xFFFFFF) is stored as black.
RASTER_Driver::Rgb as_swap_color(std::uint32_t value)
{
    // The whole 32 bits are compared, so only 0x00FFFFFF becomes black; 0xFFFFFFFF stays white
    // because as_color drops its top byte.
    return value == 0xFFFFFFu ? RASTER_Driver::Rgb{} : as_color(value);
}

// Each setting held as a plain 32-bit value, in reading order, with the member it goes to.
struct Long_Setting {
    const wchar_t* key;
    // Returns the address to write, so one table covers both plain members and slots of
    // m_advanced.
    std::int32_t* (*target)(RASTER_Driver&);
};

// Each instantiation is a separate capture-free function, which lets the table stay constexpr.
template <std::int32_t RASTER_Driver::*Member>
std::int32_t* member(RASTER_Driver& device) { return &(device.*Member); }

// m_advanced holds two slots per setting, the 360 one first. For example, Value 3 with AT_720
// writes index 7.
template <int Value, int Resolution>
std::int32_t* advanced(RASTER_Driver& device) { return &device.m_advanced[2 * Value + Resolution]; }

constexpr int AT_360 = 0;
constexpr int AT_720 = 1;

// Entries are applied in this order, and a missing item leaves its member unchanged.
constexpr Long_Setting LONG_SETTINGS[] = {
    {RASTER_KEY_DEVICE_ID,               member<&RASTER_Driver::m_device_id>},
    {RASTER_KEY_PAPER_KIND,              member<&RASTER_Driver::m_paper_kind>},
    {RASTER_KEY_COLOR_CORRECT_MODE,      member<&RASTER_Driver::m_color_correct_mode>},
    {RASTER_KEY_CARTRIDGE_OPTION,        member<&RASTER_Driver::m_cartridge_option>},
    {RASTER_KEYS_GAMMA.at_360,           advanced<RASTER_Driver::ADVANCED_GAMMA, AT_360>},
    {RASTER_KEYS_GAMMA.at_720,           advanced<RASTER_Driver::ADVANCED_GAMMA, AT_720>},
    {RASTER_KEYS_BIDIRECTIONAL.at_360,   advanced<RASTER_Driver::ADVANCED_BIDIRECTIONAL, AT_360>},
    {RASTER_KEYS_BIDIRECTIONAL.at_720,   advanced<RASTER_Driver::ADVANCED_BIDIRECTIONAL, AT_720>},
    {RASTER_KEYS_CUT_METHOD.at_360,      advanced<RASTER_Driver::ADVANCED_CUT_METHOD, AT_360>},
    {RASTER_KEYS_CUT_METHOD.at_720,      advanced<RASTER_Driver::ADVANCED_CUT_METHOD, AT_720>},
    {RASTER_KEYS_FEED_OFFSET.at_360,     advanced<RASTER_Driver::ADVANCED_FEED_OFFSET, AT_360>},
    {RASTER_KEYS_FEED_OFFSET.at_720,     advanced<RASTER_Driver::ADVANCED_FEED_OFFSET, AT_720>},
    {RASTER_KEYS_INK_DENSITY.at_360,     advanced<RASTER_Driver::ADVANCED_INK_DENSITY, AT_360>},
    {RASTER_KEYS_INK_DENSITY.at_720,     advanced<RASTER_Driver::ADVANCED_INK_DENSITY, AT_720>},
    {RASTER_KEYS_DRYING_DELAY.at_360,    advanced<RASTER_Driver::ADVANCED_DRYING_DELAY, AT_360>},
    {RASTER_KEYS_DRYING_DELAY.at_720,    advanced<RASTER_Driver::ADVANCED_DRYING_DELAY, AT_720>},
    {RASTER_KEYS_PAPER_THICKNESS.at_360, advanced<RASTER_Driver::ADVANCED_PAPER_THICKNESS, AT_360>},
    {RASTER_KEYS_PAPER_THICKNESS.at_720, advanced<RASTER_Driver::ADVANCED_PAPER_THICKNESS, AT_720>},
    {RASTER_KEYS_SUCTION.at_360,         advanced<RASTER_Driver::ADVANCED_SUCTION, AT_360>},
    {RASTER_KEYS_SUCTION.at_720,         advanced<RASTER_Driver::ADVANCED_SUCTION, AT_720>},
};

// Substitution k: its switch, then the colour it replaces, then the replacement; a missing
// colour item turns the substitution off.
void read_substitution(RASTER_Driver& device, const HT_Custom_Configurations* items, std::size_t k)
{
    const RASTER_Substitution_Keys& keys = RASTER_SUBSTITUTION_KEYS[k];
    const Custom_Value convert = read_item(items, keys.convert);
    // Without the switch item the substitution is off, and its compare and swap colours keep their
    // previous values.
    if (!convert.present) {
        device.m_convert_color[k] = 0;
        return;
    }
    device.m_convert_color[k] = as_boolean(convert.value);
    const Custom_Value compare = read_item(items, keys.compare);
    // A missing compare colour turns the substitution off, but the swap colour below is still read
    // and stored.
    if (compare.present)
        device.m_compare_rgb[k] = as_color(static_cast<std::uint32_t>(compare.value));
    else
        device.m_convert_color[k] = 0;
    const Custom_Value swap = read_item(items, keys.swap);
    if (swap.present)
        device.m_swap_rgb[k] = as_swap_color(static_cast<std::uint32_t>(swap.value));
    else
        device.m_convert_color[k] = 0;
}

void read_color_conversion(RASTER_Driver& device, const HT_Custom_Configurations* items)
{
    // A missing back colour reads as 0. The top byte is forced to 0xFF, so slot 3 is always 0xFF
    // and slots 0 to 2 take the bytes lowest first: 0x00112233 gives {0x33, 0x22, 0x11, 0xFF}.
    const Custom_Value back = read_item(items, RASTER_KEY_BACK_COLOR);
    const std::uint32_t background = static_cast<std::uint32_t>(back.value) | 0xFF000000u;
    for (int i = 0; i < 4; ++i)
        device.m_background_rgb[i] = static_cast<std::uint8_t>(background >> (8 * i));

    device.m_change_color = as_boolean(read_item(items, RASTER_KEY_CHANGE_COLOR).value);
    // Every flag is cleared first, so a disabled colour change leaves no substitution on from an
    // earlier definition.
    device.m_draw_to_black = 0;
    for (std::int32_t& flag : device.m_convert_color)
        flag = 0;
    if (device.m_change_color) {
        device.m_draw_to_black = as_boolean(read_item(items, RASTER_KEY_DRAW_TO_BLACK).value);
        // Draw2Black overrides the substitutions: they are read only when it is off, and otherwise
        // stay cleared.
        if (!device.m_draw_to_black)
            for (std::size_t k = 0; k < RASTER_SUBSTITUTION_COUNT; ++k)
                read_substitution(device, items, k);
    }
    const bool any_substitution =
        device.m_convert_color[0] || device.m_convert_color[1] || device.m_convert_color[2];
    // When neither Draw2Black nor any substitution survived, colour change is switched off. The
    // image callbacks can then test m_change_color alone.
    if (!device.m_draw_to_black && !any_substitution)
        device.m_change_color = 0;
}

void read_long_settings(RASTER_Driver& device, const HT_Custom_Configurations* items)
{
    for (const Long_Setting& setting : LONG_SETTINGS) {
        const Custom_Value item = read_item(items, setting.key);
        if (item.present)
            *setting.target(device) = item.value;
    }
}

// The folder of the print-engine library: "drv" beside the host program. A program path that
// was cut or does not fit the split leaves the folder empty, which means no engine: "drv/"
// alone would find one relative to the current folder.
void find_engine_folder()
{
    constexpr std::size_t PROGRAM_PATH_CAPACITY = 2048;
    constexpr std::size_t DRIVE_CAPACITY = 3;
    constexpr std::size_t DIRECTORY_CAPACITY = 256;
    wchar_t program[PROGRAM_PATH_CAPACITY] = {};
    wchar_t drive[DRIVE_CAPACITY] = {};
    wchar_t directory[DIRECTORY_CAPACITY] = {};
    // Cleared first, so every early return leaves the folder empty.
    raster_engine_folder[0] = L'\0';
    const DWORD length = GetModuleFileNameW(nullptr, program, PROGRAM_PATH_CAPACITY);
    // A length equal to the capacity means the path was truncated. A drive or directory longer
    // than its buffer makes _wsplitpath_s fail.
    if (length == 0 || length >= PROGRAM_PATH_CAPACITY ||
        _wsplitpath_s(program, drive, DRIVE_CAPACITY, directory, DIRECTORY_CAPACITY, nullptr, 0, nullptr, 0) != 0)
        return;
    // The directory part keeps its trailing separator, so drive, directory and drv/ join directly
    // into one path.
    std::swprintf(raster_engine_folder, RASTER_ENGINE_FOLDER_CAPACITY, L"%ls%lsdrv/", drive, directory);
}

}  // namespace

void RASTER_Driver::set_plotter_definition(HT_Plotter_Definition* definition)
{
    if (m_plotter_definition) {
        // The output channel only remembers the definition; it must not keep a deleted one.
        if (m_plotter_io)
            m_plotter_io->set_definition(nullptr);
        delete m_plotter_definition;
        m_plotter_definition = nullptr;
    }
    m_plotter_definition = new HT_RASTER_Plotter_Definition(m_error_handler);
    if (!m_plotter_definition)
        raster_raise_error(IDS_ERR_NULL_POINTER, SET_DEFINITION_LABEL, L"raster", RASTER_UNIT_RASTER);

    // A null definition yields null parts here, which leads to the null-pointer error below.
    HT_Smart_Pointer<HT_Meta_Capabilities> meta = definition ? definition->get_meta_capabilities() : nullptr;
    HT_Smart_Pointer<HT_Plotter_Capabilities> capabilities =
        definition ? definition->get_plotter_capabilities() : nullptr;
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration =
        definition ? definition->get_plotter_configuration() : nullptr;
    if (!meta || !capabilities || !configuration)
        raster_raise_error(IDS_ERR_NULL_POINTER, SET_DEFINITION_LABEL, L"raster", RASTER_UNIT_RASTER);
    // The clones stay in unique_ptr until all three exist, so a failed clone frees the others, and
    // ownership passes to the new definition only after that.
    std::unique_ptr<HT_Meta_Capabilities> meta_copy(meta->clone());
    std::unique_ptr<HT_Plotter_Capabilities> capabilities_copy(capabilities->clone());
    std::unique_ptr<HT_Plotter_Configuration> configuration_copy(configuration->clone());
    if (!meta_copy || !capabilities_copy || !configuration_copy)
        raster_raise_error(IDS_ERR_NULL_POINTER, SET_DEFINITION_LABEL, L"raster", RASTER_UNIT_RASTER);
    m_plotter_definition->set_meta_capabilities(meta_copy.release());
    m_plotter_definition->set_plotter_capabilities(capabilities_copy.release());
    m_plotter_definition->set_plotter_configuration(configuration_copy.release());
    // The shoebox is passed on as it is, not cloned, so the running plot stays reachable through
    // the copy.
    HT_Smart_Pointer<HT_Shoebox> shoebox = definition->get_shoebox();
    m_plotter_definition->set_shoebox(shoebox.get());

    // Settings are read from the copied configuration, so they match what the device keeps.
    HT_Smart_Pointer<HT_Plotter_Configuration> own_configuration = m_plotter_definition->get_plotter_configuration();
    HT_Smart_Pointer<HT_Custom_Configurations> items =
        own_configuration ? own_configuration->get_custom_configuration() : nullptr;
    read_color_conversion(*this, items.get());
    read_long_settings(*this, items.get());

    // Recomputed on each call, even when the host program has not changed.
    find_engine_folder();
    // The channel is re-attached only once the new definition is complete.
    if (m_plotter_io)
        m_plotter_io->set_definition(m_plotter_definition);
    // The palette is initialised last, after all settings have been read.
    spd_initialize_palette();
}
