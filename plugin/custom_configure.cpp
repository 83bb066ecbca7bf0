/*
 * Shows the Custom Properties dialog for a plotter definition as a modal child of the window
 * handle the host passes in. The handle is wrapped in a borrowed MFC window only for as long as
 * the dialog lives.
 */
#include "plugin/custom_configure.h"

#include <memory>

#include "plugin/plotter_definition.h"
#include "ui/custom_settings_dialog.h"

namespace {

// The host's window wrapped for the dialog's parent; handed back unchanged on every way out.
class Host_Window {
public:
    explicit Host_Window(HWND window) { m_window.Attach(window); }
    // Detaching rather than destroying lets the host's window outlive the wrapper.
    ~Host_Window() { m_window.Detach(); }
    Host_Window(const Host_Window&) = delete;
    Host_Window& operator=(const Host_Window&) = delete;
    CWnd* get() { return &m_window; }

private:
    CWnd m_window;
};

}  // namespace

bool raster_run_custom_properties(HT_RASTER_Plotter_Definition& definition, HWND parent)
{
    Host_Window host_window(parent);
    auto dialog = std::make_unique<CDlgCustomSettings>(HT_Smart_Pointer<HT_RASTER_Plotter_Definition>(&definition),
                                                       host_window.get());
    return dialog->DoModal() == IDOK;
}
