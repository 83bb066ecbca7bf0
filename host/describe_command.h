#pragma once

#include <string>

// plothost describe: builds the driver's plotter definition as the host does and prints
// what it holds.
int describe_command(const std::wstring& driver_path);
