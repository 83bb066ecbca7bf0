/*
 * Implements `plothost describe`. It opens the driver module in a Driver_Session, has the session
 * build a plotter definition, and prints the definition's meta data, help hints, media sizes,
 * colour depths and custom items to standard output. Each printer takes one capabilities object,
 * and any part the driver leaves null is skipped. A failure to load, an exception, a missing
 * definition or an error recorded by the host's handler each go to standard error and give exit
 * code 1; otherwise the command answers 0.
 */
#include "host/describe_command.h"

#include <cstdio>
#include <string>

#include "host/driver_session.h"
#include "host/error_report.h"
#include "platform/host/host_interface.h"

namespace {

// Null wide strings from the driver print as empty text instead of being dereferenced.
std::string text(const wchar_t* wide) { return win::to_utf8(wide ? wide : L""); }

void print_meta(const HT_Meta_Capabilities& meta) {
    std::printf("maker: %s\n", text(meta.get_maker()).c_str());
    HT_Smart_Pointer<HT_Family> family = meta.get_family();
    HT_Smart_Pointer<HT_Model> model = meta.get_model();
    // Family and model are optional. The operating system and translations come from the model, so
    // they print only when a model exists.
    if (family)
        std::printf("family: %s (%s)\n", text(family->get_descriptor()).c_str(), text(family->get_info()).c_str());
    if (model) {
        std::printf("model: %s (%s)\n", text(model->get_descriptor()).c_str(), text(model->get_info()).c_str());
    }
    std::printf("version: %s\n", text(meta.get_version()).c_str());
    std::printf("driver path: %s\n", text(meta.get_driver_path()).c_str());
    if (model) {
        std::printf("operating system: %s\n", text(model->get_os_text()).c_str());
        std::printf("translations: %s\n", text(model->get_translations()).c_str());
    }
}

void print_media(const HT_Media_Capabilities& media) {
    for (std::size_t s = 0; s < media.sources().count(); ++s) {
        HT_Smart_Pointer<HT_Media_Source> source = media.sources().at(s);
        std::printf("media source %s (%zu sizes):\n", text(source->get_name()).c_str(), source->sizes().count());
        for (std::size_t m = 0; m < source->sizes().count(); ++m) {
            HT_Smart_Pointer<HT_Media_Size> size = source->sizes().at(m);
            const HT_Printable_Area& area = size->get_printable_area();
            // Width, height and the printable area's bounds are printed in millimetres with two
            // decimals.
            std::printf("  %-32s %8.2f x %8.2f mm, printable %.2f..%.2f x %.2f..%.2f mm\n",
                        text(size->get_name()).c_str(), size->get_width(), size->get_height(), area.x_min, area.x_max,
                        area.y_min, area.y_max);
        }
    }
}

void print_color_depths(const HT_ResColorMem_Capabilities& capabilities) {
    constexpr const char* SYSTEMS[] = {"indexed", "RGB", "bitonal"};
    for (std::size_t d = 0; d < capabilities.color_depths().count(); ++d) {
        HT_Smart_Pointer<HT_ResColorMem> depth = capabilities.color_depths().at(d);
        const int system = depth->get_color_system();
        std::printf("colour depth %s: depth %d, colour system %d (%s), resolutions", text(depth->get_name()).c_str(),
                    depth->get_color_depth(), system, system >= 0 && system <= 2 ? SYSTEMS[system] : "unknown");
        for (std::size_t r = 0; r < depth->resolutions().count(); ++r) {
            HT_Smart_Pointer<HT_Resolution> resolution = depth->resolutions().at(r);
            std::printf(" %gx%g", resolution->get_x_resolution(), resolution->get_y_resolution());
        }
        std::printf(" dpi\n");
    }
}

// The driver declares Long and Boolean items; other kinds are listed without a value.
std::string kind_and_value(const HT_Custom_Data* data) {
    // A capability without data prints "none".
    if (!data)
        return "none";
    switch (data->get_type()) {
    // Long and Boolean both print their integer value, so a Boolean of 0 shows as "Boolean  0".
    case HT_Custom_Data_Type::Long: return "Long     " + std::to_string(data->get_integer_value());
    case HT_Custom_Data_Type::Boolean: return "Boolean  " + std::to_string(data->get_integer_value());
    case HT_Custom_Data_Type::Double: return "Double";
    case HT_Custom_Data_Type::String: return "String";
    case HT_Custom_Data_Type::Raw: return "Raw";
    }
    // Reached only for a type value outside the enumerators handled above.
    return "unknown";
}

void print_custom_capabilities(const HT_Custom_Capabilities& custom) {
    std::printf("custom capabilities (%zu):\n", custom.items().count());
    for (std::size_t i = 0; i < custom.items().count(); ++i) {
        HT_Smart_Pointer<HT_Custom_Capability> capability = custom.items().at(i);
        std::printf("  %-32s %s\n", text(capability->get_key()).c_str(),
                    kind_and_value(capability->get_data().get()).c_str());
    }
}

void print_definition(HT_Plotter_Definition& definition) {
    if (HT_Smart_Pointer<HT_Meta_Capabilities> meta = definition.get_meta_capabilities())
        print_meta(*meta);
    HT_String file, topic;
    // The help line appears only when the definition answers true along with a file and a topic.
    if (definition.get_driver_hints_helpfile(file, topic))
        std::printf("help: %s, topic %s\n", text(file.text()).c_str(), text(topic.text()).c_str());
    std::printf("custom properties: %s\n", definition.Custom_Config_UI_Available() ? "available" : "none");
    HT_Smart_Pointer<HT_Plotter_Capabilities> capabilities = definition.get_plotter_capabilities();
    // Without plotter capabilities, only the meta, help and custom-properties lines are printed.
    if (!capabilities)
        return;
    if (HT_Smart_Pointer<HT_Media_Capabilities> media = capabilities->get_media_capabilities())
        print_media(*media);
    if (HT_Smart_Pointer<HT_ResColorMem_Capabilities> rcm = capabilities->get_res_color_mem_capabilities())
        print_color_depths(*rcm);
    if (HT_Smart_Pointer<HT_Custom_Capabilities> custom = capabilities->get_custom_capabilities())
        print_custom_capabilities(*custom);
}

}  // namespace

int describe_command(const std::wstring& driver_path) {
    Driver_Session session;
    std::string reason;
    if (!session.open(driver_path, reason)) {
        std::fprintf(stderr, "plothost: cannot load the driver module %s: %s\n", text(driver_path.c_str()).c_str(),
                     reason.c_str());
        return 1;
    }
    try {
        HT_Smart_Pointer<HT_Plotter_Definition> definition = session.build_definition();
        if (!definition) {
            std::fprintf(stderr, "plothost: the driver made no plotter definition\n");
            return 1;
        }
        print_definition(*definition);
    } catch (const HT_Exception& error) {
        std::fprintf(stderr, "plothost: %s\n", error_report(error).c_str());
        return 1;
    } catch (HT_Exception* error) {
        std::fprintf(stderr, "plothost: %s\n", error_report(*error).c_str());
        delete error;
        return 1;
    }
    // A definition may be built without any exception while the host's error handler still
    // recorded reports. Any report makes the run fail, and only the last message is printed.
    if (session.error_handler()->report_count() > 0) {
        std::fprintf(stderr, "plothost: the host reported: %s\n", text(session.error_handler()->last_message().text()).c_str());
        return 1;
    }
    return 0;
}
