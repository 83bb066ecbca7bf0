#pragma once

#include <cstdint>
#include <vector>

#include "device/raster_driver.h"
#include "platform/host/ht_draw.h"
#include "platform/host/ht_shoebox.h"
#include "plugin/tests/host_balance.h"

// A device with a small page raster, as establish and begin of picture leave it: raster
// size W x H (a raster of (W + 1) x (H + 1) pixels), the renderer window W x H, the colour
// system in the device and its working options, the image action of the colour system
// installed, and a progress object that a test can make request an abort. Colour system 0
// has a palette whose entry i is (i, i, i) except the few a test sets.
class Draw_Device_Test : public Host_Balance {
protected:
    struct Setup {
        std::int32_t color_system = 1;
        std::int32_t width = 20;
        std::int32_t height = 10;
        std::int32_t dpi = 360;
        bool light_background = true;  // white, else black
    };

    void TearDown() override;

    RASTER_Driver& make_device(const Setup& setup);
    RASTER_Driver& device() { return *m_device; }
    HT_Renderer_Data* renderer() { return m_device; }
    HT_Plot_Progress& progress() { return *m_progress; }

    // The raster pixel at (column, row): an index, a bit or R, G, B, A from the lowest byte.
    std::uint32_t pixel(std::int64_t column, std::int64_t row) const;
    // The raster positions whose pixel is not zero.
    std::int32_t pixels_set() const;
    // Sets every pixel of the raster to a value, so that what a drawing leaves out shows.
    void fill_raster(std::uint32_t value);
    // Calls the device's installed dot action, as the host does.
    void draw_dot(const HT_Rendition& rendition, HT_DCI_Point point, const std::uint32_t* color = nullptr);

private:
    RASTER_Driver* m_device = nullptr;
    HT_Plot_Progress* m_progress = nullptr;
};

// A progress object that answers the abort query with "abort" from its n-th query on.
class Abort_After_Progress : public HT_Plot_Progress {
public:
    explicit Abort_After_Progress(std::int32_t queries) : m_queries_left(queries) {}
    std::int32_t query(std::int32_t code) override
    {
        if (code == QUERY_ABORT && --m_queries_left <= 0) {
            return 1;
        }
        return HT_Plot_Progress::query(code);
    }

private:
    std::int32_t m_queries_left;
};
