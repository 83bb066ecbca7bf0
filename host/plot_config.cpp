/*
 * Reads the JSON plot configuration into a Plot_Config through Json_Place, which checks member
 * names, types and ranges and reports failures as Input_Error; the path overload prefixes those
 * messages with the file path. Members are read in a fixed order: format and version, media,
 * optional copies, colour depth, resolution and background, custom items, then output. The
 * background always becomes the first custom item, and a custom item with the same key replaces it
 * there instead of being appended.
 */
#include "host/plot_config.h"

#include <cwchar>

#include "platform/win/windows.h"
#include "shared/custom_config_keys.h"

namespace {

constexpr const char* FORMAT_NAME = "plothost-plot";

// Compares the wide form of the name with each entry of the key table in turn; an unknown name
// gives nullptr.
const RASTER_Custom_Key* custom_key(const std::string& name) {
    const std::wstring wide = win::from_utf8(name.c_str());
    for (const RASTER_Custom_Key& key : RASTER_CUSTOM_CONFIG_KEYS)
        if (wide == key.name)
            return &key;
    return nullptr;
}

// A string is kept as the entry's text; anything else must be an integer from 0 to 1000.
Entry_Choice entry_choice(const Json_Place& place) {
    if (place.value().is_string())
        return place.text();
    return static_cast<std::int32_t>(place.integer(0, 1000));
}

// A colour item is a number (red in bits 0-7, green 8-15, blue 16-23) or [red, green, blue].
std::int32_t color_value(const Json_Place& place) {
    if (!place.value().is_array())
        return static_cast<std::int32_t>(place.integer(0, 0xFFFFFF));
    if (place.value().size() != 3)
        place.fail("expected [red, green, blue], each 0 to 255");
    // [255, 128, 0] gives 255 | 128 << 8 | 0 << 16 = 33023.
    return static_cast<std::int32_t>(place.element(0).integer(0, 255) | place.element(1).integer(0, 255) << 8 |
                                     place.element(2).integer(0, 255) << 16);
}

Custom_Item_Setting custom_item(const Json_Place& place, const std::string& name) {
    const RASTER_Custom_Key* key = custom_key(name);
    if (!key)
        place.fail("unknown custom configuration key");
    Custom_Item_Setting item{name, false, 0};
    // The key table decides how the value is read: a boolean stored as 1 or 0 with is_boolean set,
    // a colour by color_value, or any 32-bit integer.
    switch (key->kind) {
    case RASTER_Custom_Key_Kind::Boolean:
        item.is_boolean = true;
        item.value = place.boolean() ? 1 : 0;
        break;
    case RASTER_Custom_Key_Kind::Color: item.value = color_value(place); break;
    case RASTER_Custom_Key_Kind::Long:
        item.value = static_cast<std::int32_t>(place.integer(INT32_MIN, INT32_MAX));
        break;
    }
    return item;
}

void read_media(const Json_Place& media, Plot_Config& config) {
    media.expect_only({"source", "name", "printable_area", "orientation"});
    // source and name are read without a has() check, unlike the optional printable_area and
    // orientation.
    config.media_source = media.member("source").text();
    config.media_name = media.member("name").text();
    if (media.has("printable_area")) {
        const Json_Place area = media.member("printable_area");
        area.expect_array();
        // The order is x min, x max, y min, y max, each from 0 to PLOT_MAX_AREA_MM; [0, 210, 0,
        // 297] passes, while equal minimum and maximum fail.
        if (area.value().size() != 4)
            area.fail("expected [x min, x max, y min, y max] in mm");
        std::array<float, 4> values{};
        for (std::size_t i = 0; i < 4; ++i)
            values[i] = static_cast<float>(area.element(i).number(0.0, PLOT_MAX_AREA_MM));
        if (values[1] <= values[0] || values[3] <= values[2])
            area.fail("the maximum must lie above the minimum");
        config.printable_area = values;
    }
    if (media.has("orientation"))
        config.orientation = static_cast<std::int32_t>(media.member("orientation").integer(0, 1));
}

void read_output(const Json_Place& output, Plot_Config& config) {
    output.expect_only({"file", "device"});
    // has() being equal for both means both or neither are present, and either case fails.
    if (output.has("file") == output.has("device"))
        output.fail("expected either \"file\" or \"device\"");
    if (output.has("file"))
        config.output_file = output.member("file").text();
    else
        config.output_device = output.member("device").text();
    // A member present but holding an empty string is refused here.
    if (config.output_file.empty() && config.output_device.empty())
        output.fail("the output path is empty");
}

}  // namespace

Plot_Config read_plot_config(const nlohmann::json& document) {
    const Json_Place root(document, "");
    root.expect_only({"format", "version", "media", "copies", "color_depth", "resolution", "background", "custom",
                      "output"});
    if (root.member("format").text() != FORMAT_NAME)
        root.member("format").fail(std::string("expected \"") + FORMAT_NAME + "\"");
    // The version is checked to be exactly 1 and its value is not kept.
    root.member("version").integer(1, 1);
    Plot_Config config;
    read_media(root.member("media"), config);
    if (root.has("copies"))
        config.copies = static_cast<std::int32_t>(root.member("copies").integer(1, PLOT_MAX_COPIES));
    if (root.has("color_depth"))
        config.color_depth = entry_choice(root.member("color_depth"));
    if (root.has("resolution"))
        config.resolution = entry_choice(root.member("resolution"));
    // The host's background: white paper unless the configuration says otherwise.
    Custom_Item_Setting background{"RASTER_RGB_Back_Color", false, 0xFFFFFF};
    if (root.has("background"))
        background.value = color_value(root.member("background"));
    // Pushed before any custom item, so it is always front() of custom_items, which the
    // replacement below relies on.
    config.custom_items.push_back(background);
    if (root.has("custom")) {
        const Json_Place custom = root.member("custom");
        custom.expect_object();
        for (const auto& item : custom.value().items()) {
            // custom.member gives a place under "custom", so an error names the offending key.
            Custom_Item_Setting setting = custom_item(custom.member(item.key().c_str()), item.key());
            if (setting.key == background.key)
                config.custom_items.front() = setting;
            else
                config.custom_items.push_back(setting);
        }
    }
    read_output(root.member("output"), config);
    return config;
}

Plot_Config read_plot_config(const std::string& path) {
    // Errors from reading the file itself pass on unchanged; only errors found in its contents are
    // wrapped with the path.
    const nlohmann::json document = read_json_file(path);
    try {
        return read_plot_config(document);
    } catch (const Input_Error& error) {
        throw Input_Error(path + ": " + error.what());
    }
}
