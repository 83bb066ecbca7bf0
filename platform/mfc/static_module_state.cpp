#include "platform/mfc/afxwin.h"

namespace {
// An object of this module's own: its address tells the library which module is asking.
const char module_marker = 0;
}  // namespace

AFX_MODULE_STATE* AfxGetStaticModuleState() { return AfxGetModuleStateOf(&module_marker); }
