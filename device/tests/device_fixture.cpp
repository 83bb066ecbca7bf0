/*
 * Builds the host's side of a plot for each test and a device made through the exported factory.
 * It then runs the host's configure, establish and begin steps on that device when a test asks.
 * SetUp works in order: the driver install, the redirected program path, the error handler, the
 * definition filled by the capabilities loader, a plot in its shoebox, a default colour depth and
 * medium, and only then the device. The configuration helpers write into the definition's plotter
 * configuration, which the device sees only once configure() hands it the definition. TearDown
 * works roughly in reverse and puts back the saved program path.
 */
#include "device/tests/device_fixture.h"

#include "platform/win/windows.h"
#include "plugin/caps_loader.h"
#include "plugin/plotter_definition.h"

extern "C" HT_Plotter_Device_Data* HD_Create_Plotter_Device();

std::wstring host_program_path() { return win::from_utf8(std::string(HOST_ROOT) + "/bin/plothost"); }

namespace {

// Asks Windows for the running module's path in a zero-filled buffer of 2048 wide characters, so
// that TearDown can restore it after SetUp replaces it.
std::wstring current_program_path()
{
    wchar_t path[2048] = {};
    GetModuleFileNameW(nullptr, path, 2048);
    return path;
}

}  // namespace

void Device_Fixture::SetUp()
{
    Host_Balance::SetUp();
    Driver_Install::Options options;
    options.capabilities = Driver_Install::PRINTER_DRC_TEXT;
    m_install = std::make_unique<Driver_Install>(options);
    m_saved_program_path = current_program_path();
    // From here on the device sees the host installation's program path, so its engine folder is
    // the installed one; a test may override the path again before configure.
    win::set_program_path(host_program_path());

    m_error_handler = new HT_Error_Handler;
    m_host_definition = new HT_RASTER_Plotter_Definition(m_error_handler);
    RASTER_DRC_Caps_Loader loader(m_error_handler);
    // The loader fills the definition with the media, resolutions and colour depths that
    // choose_color_depth and set_media below select from, so a failed load ends SetUp here.
    ASSERT_TRUE(loader.Load(m_host_definition, HT_Caps_Loader::LOAD_ALL));
    m_plot = new HT_Plot;
    // The plot is placed in the definition's shoebox, which is where progress() later reads its
    // progress object.
    m_host_definition->get_shoebox()->set_plot(m_plot);
    choose_color_depth(COLORS_256, DPI_360);
    set_media(L"P0", L"A4_Roll_Paper_Portrait", A4_ROLL_AREA);
    m_document = new HT_Document_Info(L"drawing");

    // The factory returns the host's device type, which is cast to the driver class so that tests
    // can reach its fields.
    m_device = static_cast<RASTER_Driver*>(HD_Create_Plotter_Device());
    ASSERT_NE(m_device, nullptr);
}

void Device_Fixture::TearDown()
{
    // The device is deleted first, while the definition, handler and document it was given still
    // exist.
    delete_device();
    delete m_document;
    m_document = nullptr;
    m_plot.release();
    m_host_definition.release();
    m_error_handler.release();
    // The program path is restored before the install is removed and the host balance is checked.
    win::set_program_path(m_saved_program_path);
    m_install.reset();
    Host_Balance::TearDown();
}

HT_Plotter_Configuration& Device_Fixture::host_configuration() { return *m_host_definition->get_plotter_configuration(); }

HT_Media_Configuration& Device_Fixture::host_media() { return *host_configuration().get_media_configuration(); }

void Device_Fixture::choose_color_depth(Color_Depth depth, Resolution resolution)
{
    HT_Smart_Pointer<HT_ResColorMem_Capabilities> capabilities =
        m_host_definition->get_plotter_capabilities()->get_res_color_mem_capabilities();
    // select looks up the capabilities entry for this depth and resolution; the assertion fails
    // the test when the file has no such pair.
    ASSERT_TRUE(host_configuration().get_res_color_mem_configuration()->select(*capabilities, depth, resolution));
}

void Device_Fixture::set_media(const wchar_t* source, const wchar_t* media_name, const HT_Printable_Area& area,
                               std::int32_t copies)
{
    HT_Media_Configuration& media = host_media();
    media.set_source_name(source);
    media.set_media_name(media_name);
    media.set_printable_area(area);
    media.set_copy_count(copies);
}

void Device_Fixture::set_long(const wchar_t* key, std::int32_t value)
{
    // Replaces any earlier value under the key, so the last set_long before configure wins.
    host_configuration().get_custom_configuration()->set_item(key, HT_Std_Long_Custom_Data(value));
}

void Device_Fixture::set_boolean(const wchar_t* key, bool value)
{
    host_configuration().get_custom_configuration()->set_item(key, HT_Std_Boolean_Custom_Data(value ? 1 : 0));
}

void Device_Fixture::remove_item(const wchar_t* key)
{
    HT_Smart_Pointer<HT_Custom_Config_Item> item = host_configuration().get_custom_configuration()->find(key);
    // Keeps the item but takes away its data; a key that is not in the configuration is left
    // alone.
    if (item)
        item->set_data(nullptr);
}

void Device_Fixture::configure()
{
    // The handler is given before the definition is handed over, the order the host uses.
    m_device->set_error_handler(m_error_handler);
    m_device->set_plotter_definition(m_host_definition.get());
}

void Device_Fixture::establish() { m_device->establish_all(); }

void Device_Fixture::begin() { m_device->begin_picture_all(m_document); }

void Device_Fixture::prepare()
{
    configure();
    establish();
    begin();
}

void Device_Fixture::delete_device()
{
    // Deleting null does nothing, so TearDown may call this again after a test already deleted the
    // device.
    delete m_device;
    m_device = nullptr;
}
