#pragma once

#include <string>

// Where the host program finds its drivers: the installation tree it runs from
// (bin/plothost, bin/drv/, bin/host-generation, drivers/<module>.so, drivers/<language>/).
namespace host_installation {

// The installation's root: the folder above the program's own folder.
std::wstring root();
// The installation's driver module: the driver module (*.so) in its drivers folder, the
// first by name when there are several; drivers/orvel_TQ4850_en15_32_12.so when there is
// none, so that the load reports it missing.
std::wstring default_driver_path();
// The host generation the installation was laid out for (its bin/host-generation file);
// 12 when the file is missing or does not name 10, 11 or 12.
int default_generation();
// Whether a text names a host generation, and which.
bool parse_generation(const std::string& text, int& generation);

}  // namespace host_installation
