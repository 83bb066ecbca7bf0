#pragma once

#include <string>

// Where the host program finds its drivers: the installation tree it runs from
// (bin/plothost, bin/drv/, drivers/<module>.so, drivers/<language>/).
namespace host_installation {

inline constexpr const wchar_t* DEFAULT_DRIVER = L"orvel_TQ4850_en15_32_12.so";

// The installation's root: the folder above the program's own folder.
std::wstring root();
// The default driver module of the installation.
std::wstring default_driver_path();

}  // namespace host_installation
