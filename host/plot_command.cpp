#include "host/plot_command.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "host/drawing_reader.h"
#include "host/drawing_renderer.h"
#include "host/driver_session.h"
#include "host/error_report.h"
#include "host/page_preview.h"
#include "host/plot_config.h"
#include "host/plot_interrupt.h"
#include "host/plot_setup.h"
#include "host/png_file.h"
#include "host/spool_progress_line.h"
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

// The host's part of one plot, from the device's creation to its deletion. Throws the
// driver's and the host's errors, Setup_Error and Render_Error.
Plot_Run run_plot(Driver_Session& session, const Drawing& drawing, const Plot_Config& config,
                  const std::string& document_name) {
    HT_Smart_Pointer<HT_Plotter_Definition> definition = session.build_definition();
    if (!definition)
        throw Setup_Error("the driver made no plotter definition");
    HT_Smart_Pointer<HT_Plot> plot = apply_plot_config(*definition, config);
    HT_Plot_Progress* progress = plot->get_progress();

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
    std::optional<Spool_Progress_Line> progress_line;
    if (isatty(STDERR_FILENO))
        progress_line.emplace(stderr, [progress] { plot_interrupt::forward_to(progress); });
    else
        win::set_window_observer([progress](const win::Window_State&) { plot_interrupt::forward_to(progress); });
    Drawing_Renderer renderer(*device, run.page, [progress] { return plot_interrupt::forward_to(progress); });
    renderer.render(drawing);
    device->end_picture_all();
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
        return read_drawing(path);
    } catch (const Input_Error& error) {
        report(error.what());
        return std::nullopt;
    }
}

int write_preview(const std::string& output, const std::string& preview) {
    try {
        const Pwg_Page page = write_page_preview(output, preview);
        const Preview_Size size = preview_size(page.width, page.height);
        std::printf("page: %u x %u dots at %u x %u dpi\n", page.width, page.height, page.x_dpi, page.y_dpi);
        std::printf("preview: %s (%u x %u pixels, 1:%u)\n", preview.c_str(), size.width, size.height, size.factor);
        return PLOT_EXIT_OK;
    } catch (const std::exception& error) {
        report(std::string("no preview: ") + error.what());
        return PLOT_EXIT_NO_PREVIEW;
    }
}

}  // namespace

int plot_command(const Plot_Options& options) {
    const std::optional<Plot_Config> config = load_config(options);
    if (!config)
        return PLOT_EXIT_BAD_INPUT;
    const std::optional<Drawing> drawing = load_drawing(options.drawing);
    if (!drawing)
        return PLOT_EXIT_BAD_INPUT;

    Driver_Session session;
    std::string reason;
    if (!session.open(options.driver, reason)) {
        report("cannot load the driver module " + win::to_utf8(options.driver) + ": " + reason);
        return PLOT_EXIT_FAILED;
    }
    plot_interrupt::install();
    int status = PLOT_EXIT_OK;
    Plot_Run run;
    try {
        run = run_plot(session, *drawing, *config, std::filesystem::path(options.drawing).stem().string());
    } catch (const HT_Exception& error) {
        report(error_report(error));
        status = PLOT_EXIT_FAILED;
    } catch (HT_Exception* error) {
        report(error_report(*error));
        delete error;
        status = PLOT_EXIT_FAILED;
    } catch (const Setup_Error& error) {
        report(error.what());
        status = PLOT_EXIT_BAD_INPUT;
    } catch (const Render_Error& error) {
        report(error.what());
        status = PLOT_EXIT_BAD_INPUT;
    } catch (const std::exception& error) {
        report(error.what());
        status = PLOT_EXIT_FAILED;
    }
    win::set_window_observer({});
    win::forget_windows();
    plot_interrupt::uninstall();
    if (status != PLOT_EXIT_OK)
        return status;
    if (session.error_handler()->report_count() > 0) {
        report("the host reported: " + win::to_utf8(session.error_handler()->last_message().text()));
        return PLOT_EXIT_FAILED;
    }
    if (run.interrupted) {
        report("the plot was interrupted; the driver ended the page");
        return PLOT_EXIT_INTERRUPTED;
    }
    const std::string& output = plot_output_path(*config);
    if (run.write_failed) {
        report("the printer data could not be written to " + output);
        return PLOT_EXIT_FAILED;
    }
    std::error_code error;
    const auto bytes = std::filesystem::file_size(output, error);
    std::printf("printer data: %s (%s)\n", output.c_str(),
                error ? "size unknown" : (std::to_string(bytes) + " bytes").c_str());
    return options.preview.empty() ? PLOT_EXIT_OK : write_preview(output, options.preview);
}
