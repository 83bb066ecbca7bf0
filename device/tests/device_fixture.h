#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "device/raster_driver.h"
#include "platform/host/host_interface.h"
#include "plugin/tests/driver_install.h"
#include "plugin/tests/host_balance.h"

// A device prepared the way the host prepares one for a plot, for the tests of the device
// and of its draw callbacks.
//
// SetUp:
//   - installs a stand-in driver with the printer's capabilities file, so that every plotter
//     definition reads the real media, resolutions and colour depths;
//   - makes GetModuleFileNameW(nullptr) answer <host-root>/bin/plothost, so that the device's
//     engine folder is <host-root>/bin/drv/ with the stand-in engine (TearDown restores it);
//   - builds the host's plotter definition as the host does (the driver's definition filled
//     by the driver's capabilities loader) with a running plot in its shoebox, and gives it a
//     plain configuration: 256 colours at 360 dpi, roll paper "A4_Roll_Paper_Portrait" with
//     its printable area, one copy, no custom items;
//   - creates the device through HD_Create_Plotter_Device.
// A test then changes the host's configuration (choose_color_depth, set_media, set_long ...)
// and runs the host's steps on the device: configure() (error handler and definition),
// establish(), begin() - or prepare() for all three.
// TearDown deletes the device and the definition and checks that no host object is left.
class Device_Fixture : public Host_Balance {
public:
    // The colour-depth entries of the printer's capabilities file, and its resolutions.
    enum Color_Depth { COLORS_256 = 0, GREYS_256 = 1, RGB_COLORS = 2, BITONAL = 3 };
    enum Resolution { DPI_360 = 0, DPI_720 = 1 };

protected:
    void SetUp() override;
    void TearDown() override;

    // The host's side.
    HT_Plotter_Definition& host_definition() { return *m_host_definition; }
    HT_Plotter_Configuration& host_configuration();
    HT_Media_Configuration& host_media();
    HT_Plot_Progress& progress() { return *m_plot->get_progress(); }
    HT_Smart_Pointer<HT_Error_Handler> error_handler() const { return m_error_handler; }

    // Configuration of the next configure().
    void choose_color_depth(Color_Depth depth, Resolution resolution);
    void set_media(const wchar_t* source, const wchar_t* media_name, const HT_Printable_Area& area, std::int32_t copies = 1);
    void set_long(const wchar_t* key, std::int32_t value);
    void set_boolean(const wchar_t* key, bool value);
    // Leaves the item without data, which the device reads as an absent item.
    void remove_item(const wchar_t* key);

    // The device and the host's steps on it.
    RASTER_Driver& device() { return *m_device; }
    void configure();  // set_error_handler, then set_plotter_definition with the host's definition
    void establish();  // the host's establish step
    void begin();      // the host's begin-of-picture step
    void prepare();    // all three
    // Deletes the device now (as the host does after the plot); device() is unusable after.
    void delete_device();

    // The printable area of "A4_Roll_Paper_Portrait" in the printer's capabilities file, mm.
    static constexpr HT_Printable_Area A4_ROLL_AREA{2.963333f, 207.01f, 2.963333f, 294.005f};

private:
    std::unique_ptr<Driver_Install> m_install;
    std::wstring m_saved_program_path;
    HT_Smart_Pointer<HT_Error_Handler> m_error_handler;
    HT_Smart_Pointer<HT_Plotter_Definition> m_host_definition;
    HT_Smart_Pointer<HT_Plot> m_plot;
    HT_Document_Info* m_document = nullptr;
    RASTER_Driver* m_device = nullptr;
};

// The program path of the host installation the build lays out: <host-root>/bin/plothost.
std::wstring host_program_path();
