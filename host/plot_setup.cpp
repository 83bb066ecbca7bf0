/*
 * Copies a Plot_Config into a plotter definition's configuration and shoebox, checking each choice
 * against the plotter's capabilities first. apply_plot_config fixes the order: media, then colour
 * depth and resolution, then custom items, then the output and a new running plot. A component the
 * definition lacks, or a media, depth or resolution it does not offer, becomes a Setup_Error;
 * where it can, the text lists what is offered. When a later step throws, the configuration keeps
 * the settings the earlier steps made.
 */
#include "host/plot_setup.h"

#include "platform/host/host_interface.h"
#include "platform/win/windows.h"

namespace {

std::wstring wide(const std::string& text) { return win::from_utf8(text); }

// Passes the component through or throws naming it, so calls can be chained on the result.
template <class Component>
HT_Smart_Pointer<Component> required(HT_Smart_Pointer<Component> component, const char* what) {
    if (!component)
        throw Setup_Error(std::string("the plotter definition has no ") + what);
    return component;
}

// Example: entries A, B and C give "A, B, C".
std::string names_of(const auto& list) {
    std::string names;
    for (std::size_t i = 0; i < list.count(); ++i)
        names += (i ? ", " : "") + win::to_utf8(list.at(i)->get_name());
    return names;
}

// The index of the chosen entry of a list; Setup_Error naming the offered entries when the
// list has no such entry.
std::int32_t entry_index(const auto& list, const Entry_Choice& choice, const char* what) {
    // An index must lie from 0 to count - 1; with three entries, 5 gives "the plotter has no
    // colour depth 5 (it has 3: A, B, C)".
    if (const auto* index = std::get_if<std::int32_t>(&choice)) {
        if (*index >= 0 && static_cast<std::size_t>(*index) < list.count())
            return *index;
        throw Setup_Error(std::string("the plotter has no ") + what + " " + std::to_string(*index) + " (it has " +
                          std::to_string(list.count()) + ": " + names_of(list) + ")");
    }
    // A name must match an entry's name exactly, case included, and the first match wins.
    const std::wstring name = wide(std::get<std::string>(choice));
    for (std::size_t i = 0; i < list.count(); ++i)
        if (name == list.at(i)->get_name())
            return static_cast<std::int32_t>(i);
    throw Setup_Error(std::string("the plotter has no ") + what + " \"" + std::get<std::string>(choice) +
                      "\" (it has " + names_of(list) + ")");
}

void apply_media(const HT_Plotter_Capabilities& capabilities, HT_Plotter_Configuration& configuration,
                 const Plot_Config& config) {
    auto media_capabilities = required(capabilities.get_media_capabilities(), "media capabilities");
    HT_Smart_Pointer<HT_Media_Source> source = media_capabilities->sources().find(wide(config.media_source).c_str());
    if (!source)
        throw Setup_Error("the plotter has no media source \"" + config.media_source + "\" (it has " +
                          names_of(media_capabilities->sources()) + ")");
    // The media is looked up within the chosen source, so a name that only another source offers
    // is refused.
    HT_Smart_Pointer<HT_Media_Size> size = source->sizes().find(wide(config.media_name).c_str());
    if (!size)
        throw Setup_Error("media source " + config.media_source + " has no media \"" + config.media_name + "\"");
    // Without an area in the configuration, the media size's own printable area is used unchanged.
    HT_Printable_Area area = size->get_printable_area();
    if (config.printable_area)
        area = HT_Printable_Area{(*config.printable_area)[0], (*config.printable_area)[1],
                                 (*config.printable_area)[2], (*config.printable_area)[3]};
    auto media = required(configuration.get_media_configuration(), "media configuration");
    // Settings are made only after both lookups succeed, so a refused media leaves the media
    // configuration untouched.
    media->set_source_name(wide(config.media_source).c_str());
    media->set_media_name(wide(config.media_name).c_str());
    media->set_copy_count(config.copies);
    media->set_printable_area(area);
    media->set_orientation(config.orientation);
}

void apply_res_color_mem(const HT_Plotter_Capabilities& capabilities, HT_Plotter_Configuration& configuration,
                         const Plot_Config& config) {
    auto offered = required(capabilities.get_res_color_mem_capabilities(), "colour depths");
    const std::int32_t depth = entry_index(offered->color_depths(), config.color_depth, "colour depth");
    const std::int32_t resolution =
        entry_index(offered->get_color_depth_entry(depth)->resolutions(), config.resolution, "resolution");
    auto chosen = required(configuration.get_res_color_mem_configuration(), "colour depth configuration");
    // select can still refuse a pair that both lists offer.
    if (!chosen->select(*offered, depth, resolution))
        throw Setup_Error("the plotter cannot select that colour depth and resolution");
}

void apply_custom_items(HT_Plotter_Configuration& configuration, const Plot_Config& config) {
    auto custom = required(configuration.get_custom_configuration(), "custom configuration");
    for (const Custom_Item_Setting& item : config.custom_items) {
        const std::wstring key = wide(item.key);
        // A Boolean item keeps only the low byte of its value; items are set in the order the
        // configuration lists them.
        if (item.is_boolean)
            custom->set_item(key.c_str(), HT_Std_Boolean_Custom_Data(static_cast<std::uint8_t>(item.value)));
        else
            custom->set_item(key.c_str(), HT_Std_Long_Custom_Data(item.value));
    }
}

}  // namespace

const std::string& plot_output_path(const Plot_Config& config) {
    // The file name wins when both are set; when neither is set, the answer is the empty device
    // path.
    return config.output_file.empty() ? config.output_device : config.output_file;
}

HT_Smart_Pointer<HT_Plot> apply_plot_config(HT_Plotter_Definition& definition, const Plot_Config& config) {
    auto capabilities = required(definition.get_plotter_capabilities(), "plotter capabilities");
    auto configuration = required(definition.get_plotter_configuration(), "plotter configuration");
    apply_media(*capabilities, *configuration, config);
    apply_res_color_mem(*capabilities, *configuration, config);
    apply_custom_items(*configuration, config);

    auto io = required(configuration->get_io_configuration(), "output configuration");
    // The device path is set even when empty, replacing whatever the definition held.
    io->set_device_path(wide(config.output_device).c_str());
    auto shoebox = required(definition.get_shoebox(), "shoebox");
    auto cad_shoebox = required(shoebox->get_cad_shoebox(), "CAD shoebox");
    // An empty file name clears plot-to-file with a null pointer; the temporary wide string lives
    // until the call returns.
    cad_shoebox->set_plot_to_file_name(config.output_file.empty() ? nullptr : wide(config.output_file).c_str());
    HT_Smart_Pointer<HT_Plot> plot(new HT_Plot);
    if (!plot)
        throw Setup_Error("out of memory for the plot");
    // The new plot is both handed to the shoebox and answered, so the caller holds the same plot
    // the shoebox holds.
    shoebox->set_plot(plot);
    return plot;
}
