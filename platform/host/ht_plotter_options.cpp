#include "platform/host/ht_plotter_options.h"

// Out of line so that the class's vtable and type information live in the host library.
HT_Plotter_Options::HT_Plotter_Options() = default;
HT_Plotter_Options::~HT_Plotter_Options() = default;
HT_Plotter_Options::HT_Plotter_Options(const HT_Plotter_Options& other) = default;
HT_Plotter_Options& HT_Plotter_Options::operator=(const HT_Plotter_Options& other) = default;
