#include <gtest/gtest.h>

#include <cwchar>
#include <sstream>
#include <string>

#include "device/plot_state.h"
#include "device/tests/device_fixture.h"
#include "platform/win/windows.h"

namespace {

// The print job with an engine that records the job record it gets: what the job tells the
// engine beyond what the record operations fill.
class Job_Record : public Device_Fixture {
protected:
    void SetUp() override {
        ht_test::set_plotter_io_sink(&m_output);
        Device_Fixture::SetUp();
        m_spy = LoadLibraryW(win::from_utf8(std::string(SPY_ENGINE_FOLDER) + "/QRNMOD12.DLL").c_str());
        ASSERT_NE(m_spy, nullptr);
        m_color_process = reinterpret_cast<std::int32_t*>(GetProcAddress(m_spy, "spy_color_process"));
        ASSERT_NE(m_color_process, nullptr);
    }
    void TearDown() override {
        if (m_spy)
            FreeLibrary(m_spy);
        Device_Fixture::TearDown();
    }

    // Runs one picture at the depth and answers the job record's colour-processing field.
    std::int32_t color_process_for(Color_Depth depth) {
        choose_color_depth(depth, DPI_360);
        prepare();
        std::swprintf(raster_engine_folder, RASTER_ENGINE_FOLDER_CAPACITY, L"%ls/", win::from_utf8(SPY_ENGINE_FOLDER).c_str());
        *m_color_process = -1;
        try {
            device().end_picture();
        } catch (const HT_Exception& error) {
            ADD_FAILURE() << "end of picture failed: " << win::to_utf8(error.detail());
        }
        return *m_color_process;
    }

    std::ostringstream m_output;
    HMODULE m_spy = nullptr;
    std::int32_t* m_color_process = nullptr;
};

// Grey output and 1-bit pages are printed without the engine's colour processing; colour
// output keeps the mode record's value (6 for the default paper at 360 dpi).
TEST_F(Job_Record, ColourProcessingIsOffForGreyAndOneBitPages) {
    const struct {
        Color_Depth depth;
        std::int32_t color_process;
    } cases[] = {{COLORS_256, 6}, {RGB_COLORS, 6}, {GREYS_256, 0}, {BITONAL, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.depth));
        EXPECT_EQ(color_process_for(c.depth), c.color_process);
    }
}

}  // namespace
