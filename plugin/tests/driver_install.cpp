#include "plugin/tests/driver_install.h"

#include <fstream>
#include <sstream>

#include "editions/edition.h"
#include "platform/mfc/afxwin.h"

namespace fs = std::filesystem;

namespace {
std::string read_text(const char* path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
}  // namespace

// Read once, during static initialization, from the paths given by the two macros.
const std::string Driver_Install::MINIMAL_DRC_TEXT = read_text(MINIMAL_DRC_PATH);
const std::string Driver_Install::PRINTER_DRC_TEXT = read_text(PRINTER_DRC_PATH);

Driver_Install::Driver_Install(const Options& options) {
    char pattern[] = "/tmp/driver-install-XXXXXX";
    m_root = fs::path(mkdtemp(pattern)) / ("drivers" + options.folder_suffix);
    fs::create_directories(m_root / "en-US");
    m_driver = m_root / "orvel_TQ4850_en15_32_12.so";
    fs::copy_file(options.stand_in, m_driver);
    if (!options.capabilities.empty()) {
        // The capabilities file goes beside the module when asked, or always when the current
        // edition keeps it there.
        const bool beside = options.capabilities_beside_module ||
                            raster_edition::current().capabilities_file == raster_edition::Capabilities_File_Place::beside_module;
        const fs::path folder = beside ? m_root : m_root / "en-US";
        std::ofstream(folder / "orvel_TQ4850_en15_32_12.DRC") << options.capabilities;
    }
    m_module = LoadLibraryW(m_driver.wstring().c_str());
    m_saved_instance = AfxGetStaticModuleState()->m_hCurrentInstanceHandle;
    AfxGetStaticModuleState()->m_hCurrentInstanceHandle = m_module;
}

Driver_Install::~Driver_Install() {
    AfxGetStaticModuleState()->m_hCurrentInstanceHandle = m_saved_instance;
    if (m_module)
        FreeLibrary(m_module);
    // Removing the parent also removes the folder made by mkdtemp, not only the drivers folder
    // inside it.
    fs::remove_all(m_root.parent_path());
}
