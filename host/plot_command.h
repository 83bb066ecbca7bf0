#pragma once

#include <string>

// Exit codes of `plothost plot`.
inline constexpr int PLOT_EXIT_OK = 0;
inline constexpr int PLOT_EXIT_FAILED = 1;         // the driver or the host reported an error
inline constexpr int PLOT_EXIT_USAGE = 2;
inline constexpr int PLOT_EXIT_BAD_INPUT = 3;      // the drawing or the configuration cannot be used
inline constexpr int PLOT_EXIT_NO_PREVIEW = 4;     // plotted, but the preview could not be made
inline constexpr int PLOT_EXIT_INTERRUPTED = 130;  // the user interrupted the plot (SIGINT)
inline constexpr int PLOT_EXIT_CANCELLED = 143;    // a spooler cancelled the plot (SIGTERM)

struct Plot_Options {
    std::wstring driver;
    std::string drawing;
    std::string config;
    std::string preview;    // empty: none
    std::string to_file;    // overrides the configuration's output
    std::string to_device;
};

// Plots a drawing with a plot configuration through the driver module, as the CAD host
// does: definition, device, establish, begin, render, end. Reports on standard error (standard
// output may carry the printer data) and answers an exit code.
int plot_command(const Plot_Options& options);
