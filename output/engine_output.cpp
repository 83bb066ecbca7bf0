// The engine's output callback and the device operations the output and the draw callbacks
// share: the guarded write to the plotter output, the abort test and the current device.

#include "output/engine_output.h"

#include "device/plot_state.h"
#include "device/raster_driver.h"
#include "output/spool_state.h"

namespace {

bool spool_file_is_open()
{
    return raster_spool_file != nullptr && raster_spool_file != INVALID_HANDLE_VALUE;
}

}  // namespace

std::int32_t RASTER_ENGINE_CALL raster_plotter_engine_output(void* /*context*/, const void* data, std::int32_t length)
{
    // An engine that hands over no bytes has nothing to send or to keep.
    if (data == nullptr || length <= 0) {
        return 1;
    }
    if (raster_current_output_driver != nullptr) {
        raster_current_output_driver->write_to_plotter(data, length);
    }
    if (spool_file_is_open()) {
        DWORD written = 0;
        WriteFile(raster_spool_file, data, static_cast<DWORD>(length), &written, nullptr);
        raster_spool_count_bytes(length);
    }
    return 1;
}

// After the first failing write the rest of the picture is skipped: the host has been told
// once, and the plot runs to its end without output.
std::int32_t RASTER_Driver::write_to_plotter(const void* data, std::int32_t length)
{
    if (m_write_failed) {
        return 0;
    }
    if (length <= 0) {
        return 0;
    }
    const std::size_t written = m_plotter_io ? m_plotter_io->write(data, static_cast<std::size_t>(length)) : 0;
    if (written == static_cast<std::size_t>(length)) {
        return 0;
    }
    if (m_progress != nullptr) {
        m_progress->signal(HT_Plot_Progress::SIGNAL_WRITE_FAILED);
    }
    m_write_failed = 1;
    return 1;
}

bool RASTER_Driver::is_plot_aborted()
{
    return m_progress != nullptr && m_progress->query(HT_Plot_Progress::QUERY_ABORT) != 0;
}

void RASTER_Driver::set_output_driver(RASTER_Driver* driver)
{
    raster_current_output_driver = driver;
}
