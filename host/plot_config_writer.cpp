/*
 * Builds the "custom" member of a plot configuration from the custom items a driver holds, and
 * writes a JSON document to a file. plot_config_with_custom_items walks the shared list of raster
 * custom keys, reads each item's integer value and converts it by the key's kind. write_json_file
 * turns the document into indented text and turns an Output_Error into a false answer carrying its
 * message.
 */
#include "host/plot_config_writer.h"

#include <cwchar>

#include "host/output_file.h"
#include "platform/host/ht_custom_items.h"
#include "platform/win/windows.h"
#include "shared/custom_config_keys.h"

nlohmann::json plot_config_with_custom_items(nlohmann::json document, const HT_Custom_Configurations& items,
                                             std::string& left_out)
{
    nlohmann::json custom = nlohmann::json::object();
    for (const RASTER_Custom_Key& key : RASTER_CUSTOM_CONFIG_KEYS) {
        if (std::wcscmp(key.name, RASTER_KEY_BACK_COLOR) == 0)
            continue;
        HT_Smart_Pointer<HT_Custom_Config_Item> item = items.find(key.name);
        HT_Smart_Pointer<HT_Custom_Data> data = item ? item->get_data() : nullptr;
        // A key the driver has no item for, or whose item has no data, is left out of "custom"
        // rather than written with a default.
        if (!data)
            continue;
        const std::string name = win::to_utf8(key.name);
        const std::int32_t value = data->get_integer_value();
        switch (key.kind) {
        // Only the low byte counts, so a value of 0x100 becomes false.
        case RASTER_Custom_Key_Kind::Boolean: custom[name] = (value & 0xFF) != 0; break;
        case RASTER_Custom_Key_Kind::Color:
            if (value < 0 || value > 0xFFFFFF) {
                left_out += (left_out.empty() ? "" : ", ") + name;
                // This continue goes on with the next key and skips the assignment below; skipped
                // names gather as "a, b".
                continue;
            }
            custom[name] = value;
            break;
        case RASTER_Custom_Key_Kind::Long: custom[name] = value; break;
        }
    }
    document["custom"] = custom;
    return document;
}

bool write_json_file(const std::string& path, const nlohmann::json& document, std::string& reason)
{
    try {
        replace_file_contents(path, document.dump(2) + '\n');
        return true;
    } catch (const Output_Error& error) {
        reason = error.what();
        return false;
    }
}
