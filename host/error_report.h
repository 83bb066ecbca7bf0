#pragma once

#include <string>

class HT_Exception;

// An error of the driver or the host as the host shows it to the user: the text of its
// string id (from the module that raised it), the failing operation and the detail, the
// operations it passed through and the source unit that raised it.
std::string error_report(const HT_Exception& error);
