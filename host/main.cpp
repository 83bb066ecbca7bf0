// plothost: the host program. It loads a driver module the way the CAD host does and drives
// it; each command prints what the module answered.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/configure_command.h"
#include "host/describe_command.h"
#include "host/driver_module.h"
#include "host/host_installation.h"
#include "host/plot_command.h"
#include "platform/host/ht_host_generation.h"
#include "platform/host/ht_language.h"
#include "platform/win/windows.h"

namespace {

constexpr const char* USAGE =
    "usage: plothost [--language LANG] [--driver MODULE] <command>\n"
    "       plothost [options] plot [--to-file PATH | --to-device PATH] [--preview FILE.png]\n"
    "                DRAWING.json PLOT-CONFIG.json\n"
    "       plothost [options] configure PLOT-CONFIG.json [--script ACTIONS.json]\n"
    "                [--write-config OUT.json] [--picture FILE.png]\n"
    "\n"
    "commands:\n"
    "  load      load the driver module and report what its start-up answered\n"
    "  describe  build the plotter definition as the host does and print it\n"
    "  plot      plot a drawing (host/DRAWING_FORMAT.md) with a plot configuration\n"
    "            (host/PLOT_CONFIG_FORMAT.md) through the driver; the printer data goes to\n"
    "            the configured file or device\n"
    "  configure run the driver's Custom Properties dialog on a plot configuration, with\n"
    "            what the user does taken from a script (host/CONFIGURE_SCRIPT_FORMAT.md);\n"
    "            print the message boxes, the result and the custom items afterwards\n"
    "\n"
    "plot options:\n"
    "  --to-file PATH     plot to this file instead of the configured output\n"
    "  --to-device PATH   plot to this device path instead of the configured output\n"
    "  --preview FILE.png also write a reduced picture of the printed page, decoded from\n"
    "                     the printer data (at most 2000 pixels on the long side)\n"
    "  Ctrl-C during a plot asks the driver to end the page; a second one ends at once.\n"
    "\n"
    "exit codes of plot:\n"
    "  0    plotted\n"
    "  1    the driver or the host reported an error (shown on standard error)\n"
    "  2    wrong command line\n"
    "  3    the drawing or the plot configuration cannot be used (shown on standard error)\n"
    "  4    plotted, but the preview could not be written\n"
    "  130  interrupted by the user\n"
    "\n"
    "configure options:\n"
    "  --script ACTIONS.json    the user's actions, e.g. [{\"select\": 1002, \"row\": 3},\n"
    "                           {\"click\": 1038}, {\"color\": 10}, {\"click\": 1}]: click,\n"
    "                           select (a row), close_up, type (text), drag (a slider),\n"
    "                           slider_key, press (ok, cancel, escape, enter, help),\n"
    "                           message_box (the button), file (a path, or null to\n"
    "                           cancel), color (an index 0-255, or null to cancel);\n"
    "                           without it, the dialog's opening state is shown and the\n"
    "                           dialog is cancelled\n"
    "  --write-config OUT.json  write the plot configuration with the custom items as the\n"
    "                           dialog left them, for the next plot\n"
    "  --picture FILE.png       draw the dialog as it stood when it closed (dialogs that\n"
    "                           closed before it: FILE-1.png, FILE-2.png, ...)\n"
    "\n"
    "exit codes of configure:\n"
    "  0    the dialog ran to its end (OK or Cancel)\n"
    "  1    the driver or the host reported an error\n"
    "  2    wrong command line\n"
    "  3    the configuration or the script cannot be used, or an action did not fit the\n"
    "       dialog (shown with its place; the dialog ended as Cancel, nothing written)\n"
    "  4    the script ran out before the dialog ended (it ended as Cancel)\n"
    "  5    the picture or the configuration could not be written\n"
    "\n"
    "options:\n"
    "  --language LANG   the host's user-interface language (default en-US)\n"
    "  --driver MODULE   the driver module (default: the driver module in drivers/ of the\n"
    "                    installation the program runs from)\n"
    "  --host-generation N  the host generation to act as, 10, 11 or 12 (default: the\n"
    "                    installation's, bin/host-generation, else 12); a host of\n"
    "                    generation 10 reads a driver's capabilities file beside it\n"
    "  --help            this text\n";

struct Options {
    std::wstring language = L"en-US";
    std::wstring driver;
    int generation = 0;  // 0: the installation's
    std::string command;
    std::vector<std::string> operands;  // after the command
    Plot_Options plot;
    Configure_Options configure;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--language" && has_value) {
            options.language = win::from_utf8(argv[++i]);
        } else if (arg == "--driver" && has_value) {
            options.driver = win::from_utf8(argv[++i]);
        } else if (arg == "--host-generation" && has_value) {
            if (!host_installation::parse_generation(argv[++i], options.generation))
                return false;
        } else if (arg == "--to-file" && has_value) {
            options.plot.to_file = argv[++i];
        } else if (arg == "--to-device" && has_value) {
            options.plot.to_device = argv[++i];
        } else if (arg == "--preview" && has_value) {
            options.plot.preview = argv[++i];
        } else if (arg == "--script" && has_value) {
            options.configure.script = argv[++i];
        } else if (arg == "--write-config" && has_value) {
            options.configure.write_config = argv[++i];
        } else if (arg == "--picture" && has_value) {
            options.configure.picture = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && options.command.empty()) {
            options.command = arg;
        } else if (!arg.empty() && arg[0] != '-') {
            options.operands.push_back(arg);
        } else {
            return false;
        }
    }
    const bool configure_options = options.configure.script || !options.configure.write_config.empty() ||
                                   !options.configure.picture.empty();
    if (configure_options && options.command != "configure")
        return false;
    if (options.command == "plot") {
        if (options.operands.size() != 2 || (!options.plot.to_file.empty() && !options.plot.to_device.empty()))
            return false;
        options.plot.drawing = options.operands[0];
        options.plot.config = options.operands[1];
    } else if (options.command == "configure") {
        if (options.operands.size() != 1)
            return false;
        options.configure.config = options.operands[0];
    } else if (!options.operands.empty()) {
        return false;
    }
    return !options.command.empty();
}

// Message boxes of the module reach the user on standard error.
int show_message_box(const win::Message_Box& box) {
    std::fprintf(stderr, "plothost: message box \"%s\": %s\n", win::to_utf8(box.caption).c_str(),
                 win::to_utf8(box.text).c_str());
    return IDOK;
}

int load_command(const Options& options) {
    Driver_Module module;
    std::string reason;
    const std::string path = win::to_utf8(options.driver);
    if (!module.load(options.driver, reason)) {
        std::fprintf(stderr, "plothost: cannot load the driver module %s: %s\n", path.c_str(), reason.c_str());
        return 1;
    }
    std::printf("driver module: %s\n", path.c_str());
    std::printf("language: %s\n", win::to_utf8(options.language).c_str());
    std::printf("start-up: the module loaded its language resources and is ready\n");
    std::printf("device factory HD_Create_Plotter_Device: %s\n",
                module.entry_point("HD_Create_Plotter_Device") ? "exported" : "missing");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(USAGE, stdout);
            return 0;
        }
    }
    Options options;
    if (!parse(argc, argv, options)) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    if (options.driver.empty())
        options.driver = host_installation::default_driver_path();
    ht_host::set_language(options.language.c_str());
    ht_host::set_generation(options.generation ? options.generation : host_installation::default_generation());
    win::set_message_box_sink(show_message_box);

    if (options.command == "load")
        return load_command(options);
    if (options.command == "describe")
        return describe_command(options.driver);
    if (options.command == "plot") {
        options.plot.driver = options.driver;
        return plot_command(options.plot);
    }
    if (options.command == "configure") {
        options.configure.driver = options.driver;
        return configure_command(options.configure);
    }
    std::fprintf(stderr, "plothost: unknown command %s\n\n%s", options.command.c_str(), USAGE);
    return 2;
}
