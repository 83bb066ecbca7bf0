#include "host/plot_command.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "host/drawing_reader.h"
#include "host/drawing_renderer.h"
#include "host/driver_session.h"
#include "host/error_report.h"
#include "host/lock_wait_notice.h"
#include "host/output_file.h"
#include "host/page_preview.h"
#include "host/plot_config.h"
#include "host/plot_interrupt.h"
#include "host/plot_progress_line.h"
#include "host/plot_setup.h"
#include "host/printer_media.h"
#include "host/png_file.h"
#include "platform/host/host_interface.h"
#include "platform/host/ht_span_painter.h"

namespace {

using Device_Factory = HT_Plotter_Device_Data* (*)();
constexpr const char* DEVICE_FACTORY = "HD_Create_Plotter_Device";

struct Device_Deleter {
    void operator()(HT_Plotter_Device_Data* device) const { delete device; }
};
using Device = std::unique_ptr<HT_Plotter_Device_Data, Device_Deleter>;

void report(const std::string& text) { std::fprintf(stderr, "plothost: %s\n", text.c_str()); }

// The page as the host set it up: the configured resolution and printable area, and the
// window the device established.
Page_Geometry page_geometry(const HT_Plotter_Definition& definition, HT_Plotter_Device_Data& device) {
    Page_Geometry page;
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration = definition.get_plotter_configuration();
    const HT_Smart_Pointer<HT_ResColorMem_Configuration> chosen = configuration->get_res_color_mem_configuration();
    page.x_dpi = chosen->get_current_x_resolution();
    page.y_dpi = chosen->get_current_y_resolution();
    const HT_Printable_Area area = configuration->get_media_configuration()->get_printable_area();
    page.sheet_width_mm = area.x_max - area.x_min;
    page.sheet_height_mm = area.y_max - area.y_min;
    const HT_Int_XY window = device.working_renderer_options().window_size();
    page.window_width = window.x;
    page.window_height = window.y;
    return page;
}

struct Plot_Run {
    bool interrupted = false;
    bool write_failed = false;  // the driver signalled that the output refused its data
    Page_Geometry page;
};

// Where the printer data of one plot goes: the configured destination and, for a plain
// file, the new file beside it that the driver writes and that replaces it when the plot
// succeeded.
struct Plot_Destination {
    std::string path;
    std::unique_ptr<Replacement_File> replacement;
};

// Checks the destination before anything is rendered and makes the file the driver writes.
// Throws Output_Error naming the path and the reason.
Plot_Destination prepare_destination(const Plot_Config& config) {
    Plot_Destination destination;
    destination.path = plot_output_path(config);
    if (!config.output_file.empty() && is_plain_file_destination(destination.path)) {
        destination.replacement = std::make_unique<Replacement_File>(destination.path);
    } else {
        check_writable_destination(destination.path);
    }
    // Copies to a device are spooled through a file the driver makes in the current folder.
    if (config.output_file.empty() && config.copies >= 2) {
        std::error_code error;
        const std::string folder = std::filesystem::current_path(error).string();
        check_writable_folder(error ? std::string(".") : folder, "for the copies spool file orvel.cpy");
    }
    return destination;
}

// The host's part of one plot, from the device's creation to its deletion. Throws the
// driver's and the host's errors, Setup_Error, Render_Error and Png_Error (an image that
// cannot be decoded; the driver has then abandoned the page as for an interrupt).
Plot_Run run_plot(Driver_Session& session, const Drawing& drawing, const Plot_Config& config,
                  const std::string& document_name) {
    HT_Smart_Pointer<HT_Plotter_Definition> definition = session.build_definition();
    if (!definition)
        throw Setup_Error("the driver made no plotter definition");
    HT_Smart_Pointer<HT_Plot> plot = apply_plot_config(*definition, config);
    HT_Plot_Progress* progress = plot->get_progress();
    const plot_interrupt::Forwarder forwarder(progress);
    // apply_plot_config has made sure that the configuration has these components.
    const double dpi =
        definition->get_plotter_configuration()->get_res_color_mem_configuration()->get_current_x_resolution();
    if (const std::optional<std::string> refusal = media_refusal(config, dpi))
        throw Setup_Error(*refusal);

    auto create = reinterpret_cast<Device_Factory>(session.module().entry_point(DEVICE_FACTORY));
    if (!create)
        throw Setup_Error("the driver module exports no device factory");
    Device device(create());
    if (!device)
        throw Setup_Error("the driver made no device");

    device->set_error_handler(session.error_handler());
    device->set_plotter_definition(definition.get());
    device->establish_all();
    Plot_Run run;
    run.page = page_geometry(*definition, *device);

    HT_Document_Info info(win::from_utf8(document_name).c_str());
    device->begin_picture_all(&info);
    std::optional<Plot_Progress_Line> progress_line;
    std::function<void(const Render_Progress&)> show_rendering;
    if (isatty(STDERR_FILENO)) {
        progress_line.emplace(stderr, [progress] { plot_interrupt::forward_to(progress); }, config.copies,
                              run.page.window_height);
        show_rendering = [&progress_line](const Render_Progress& done) { progress_line->rendering(done); };
    } else {
        win::set_window_observer([progress](const win::Window_State&) { plot_interrupt::forward_to(progress); });
    }
    const Lock_Wait_Notice wait_notice([&progress_line](const std::string& text) {
        if (progress_line)
            progress_line->message("plothost: " + text);
        else
            report(text);
    });
    Drawing_Renderer renderer(*device, run.page, [progress] { return plot_interrupt::forward_to(progress); },
                              show_rendering);
    std::optional<Png_Error> image_failure;
    try {
        renderer.render(drawing);
    } catch (const Png_Error& error) {
        // The page is abandoned as an interrupted one is: the driver ends it without printing.
        image_failure = error;
        if (progress)
            progress->request_abort();
    }
    device->end_picture_all();
    if (image_failure)
        throw *image_failure;
    progress_line.reset();
    run.interrupted = plot_interrupt::requested();
    run.write_failed = progress && progress->write_failure_signalled();
    return run;
}

std::optional<Plot_Config> load_config(const Plot_Options& options) {
    try {
        Plot_Config config = read_plot_config(options.config);
        if (!options.to_file.empty() || !options.to_device.empty()) {
            config.output_file = options.to_file;
            config.output_device = options.to_device;
        }
        return config;
    } catch (const Input_Error& error) {
        report(error.what());
        return std::nullopt;
    }
}

std::optional<Drawing> load_drawing(const std::string& path) {
    try {
        return read_drawing(path, Image_Decoding::while_drawing);
    } catch (const Input_Error& error) {
        report(error.what());
        return std::nullopt;
    }
}

// The preview, made beside its file and put in place when complete.
int write_preview(const std::string& output, const std::string& preview) {
    try {
        Replacement_File file(preview);
        const Pwg_Page page = write_page_preview(output, file.path());
        file.commit();
        const Preview_Size size = preview_size(page.width, page.height);
        std::fprintf(stderr, "page: %u x %u dots at %u x %u dpi\n", page.width, page.height, page.x_dpi, page.y_dpi);
        std::fprintf(stderr, "preview: %s (%u x %u pixels, 1:%u)\n", preview.c_str(), size.width, size.height,
                     size.factor);
        return PLOT_EXIT_OK;
    } catch (const std::exception& error) {
        report(std::string("no preview: ") + error.what());
        return PLOT_EXIT_NO_PREVIEW;
    }
}

// What became of the destination when the plot did not complete.
std::string destination_note(const Plot_Destination& destination) {
    if (destination.replacement)
        return "nothing was written to " + destination.path + " (a file of that name is left as it was)";
    return "the printer data sent to " + destination.path + " is incomplete";
}

// The host's own reports of the plot (an output that did not open, for instance), which an
// error of the driver does not carry.
void report_host_errors(Driver_Session& session, std::size_t already_shown) {
    if (session.error_handler()->report_count() > already_shown)
        report("the host reported: " + win::to_utf8(session.error_handler()->last_message().text()));
}

}  // namespace

int plot_command(const Plot_Options& options) {
    const std::optional<Plot_Config> config = load_config(options);
    if (!config)
        return PLOT_EXIT_BAD_INPUT;
    std::optional<Drawing> drawing = load_drawing(options.drawing);
    if (!drawing)
        return PLOT_EXIT_BAD_INPUT;
    const std::string& output = plot_output_path(*config);
    if (!options.preview.empty() && same_file(options.preview, output)) {
        report("the preview " + options.preview + " would overwrite the printer data " + output +
               "; give the preview another name");
        return PLOT_EXIT_USAGE;
    }

    Plot_Destination destination;
    try {
        destination = prepare_destination(*config);
    } catch (const Output_Error& error) {
        report(error.what());
        return PLOT_EXIT_FAILED;
    }
    Plot_Config driven = *config;
    if (destination.replacement)
        driven.output_file = destination.replacement->path();

    Driver_Session session;
    std::string reason;
    if (!session.open(options.driver, reason)) {
        report("cannot load the driver module " + win::to_utf8(options.driver) + ": " + reason);
        return PLOT_EXIT_FAILED;
    }
    plot_interrupt::set_unfinished_file(destination.replacement ? destination.replacement->path().c_str() : nullptr);
    plot_interrupt::install();
    int status = PLOT_EXIT_OK;
    bool output_touched = false;  // the failure came after the driver could have sent data
    Plot_Run run;
    try {
        run = run_plot(session, *drawing, driven, std::filesystem::path(options.drawing).stem().string());
    } catch (const HT_Exception& error) {
        report(error_report(error));
        status = PLOT_EXIT_FAILED;
        output_touched = true;
    } catch (HT_Exception* error) {
        report(error_report(*error));
        delete error;
        status = PLOT_EXIT_FAILED;
        output_touched = true;
    } catch (const Setup_Error& error) {
        report(error.what());
        status = PLOT_EXIT_BAD_INPUT;
    } catch (const Render_Error& error) {
        report(error.what());
        status = PLOT_EXIT_BAD_INPUT;
    } catch (const Png_Error& error) {
        report(error.what());
        status = PLOT_EXIT_BAD_INPUT;
        output_touched = true;
    } catch (const std::exception& error) {
        report(error.what());
        status = PLOT_EXIT_FAILED;
        output_touched = true;
    }
    // Images still being decoded (those the plot never reached) stop with the plot.
    drawing.reset();
    win::set_window_observer({});
    win::forget_windows();
    plot_interrupt::uninstall();
    plot_interrupt::set_unfinished_file(nullptr);
    if (status != PLOT_EXIT_OK) {
        report_host_errors(session, 0);
        if (output_touched)
            report(destination_note(destination));
        return status;
    }
    if (session.error_handler()->report_count() > 0) {
        report_host_errors(session, 0);
        report(destination_note(destination));
        return PLOT_EXIT_FAILED;
    }
    if (run.interrupted) {
        const bool cancelled = plot_interrupt::signal_number() == SIGTERM;
        report(std::string("the plot was ") + (cancelled ? "cancelled" : "interrupted") +
               (destination.replacement ? "; " + destination_note(destination)
                                        : "; the driver ended the page"));
        return cancelled ? PLOT_EXIT_CANCELLED : PLOT_EXIT_INTERRUPTED;
    }
    if (run.write_failed) {
        report("the printer data could not be written to " + output + "; " + destination_note(destination));
        return PLOT_EXIT_FAILED;
    }
    if (destination.replacement) {
        try {
            destination.replacement->commit();
        } catch (const Output_Error& error) {
            report(error.what());
            return PLOT_EXIT_FAILED;
        }
    }
    std::error_code error;
    const auto bytes = std::filesystem::file_size(output, error);
    std::fprintf(stderr, "printer data: %s (%s)\n", output.c_str(),
                 error ? "size unknown" : (std::to_string(bytes) + " bytes").c_str());
    return options.preview.empty() ? PLOT_EXIT_OK : write_preview(output, options.preview);
}
