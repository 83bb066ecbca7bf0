#include <gtest/gtest.h>

#include <cstring>

#include "device/tests/device_fixture.h"
#include "shared/custom_config_keys.h"

namespace {

class Media_Operations : public Device_Fixture {};

TEST_F(Media_Operations, ReadSourceMediaColourAndCopiesAtTheBeginOfEachPicture) {
    const struct {
        const char* name;
        std::int32_t device_id;
        const wchar_t* source;
        const wchar_t* media;
        Color_Depth depth;
        std::int32_t copies;
        std::int32_t paper_source, media_index, color_output;
    } cases[] = {
        {"save roll", 0, L"P1", L"A3_Save_Roll_Paper", COLORS_256, 2, 1, 1, 1},
        {"a source name in lower case is roll", 0, L"p1", L"A3_Roll_Paper_Portrait", GREYS_256, 1, 0, 2, 0},
        {"a sheet name with more text after it", 0, L"P2", L"A4_Sheet (custom)", RGB_COLORS, 0, 2, 0, 1},
        {"a user's size on the 24-inch roll", 0, L"P0", L"User-210x297", COLORS_256, 5, 0, 19, 1},
        {"the 44-inch save roll's own size", 1, L"P1", L"ANSI_E_Save_Roll_Paper", BITONAL, -3, 1, 8, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_long(RASTER_KEY_DEVICE_ID, c.device_id);
        // The capabilities file has no media of these names: establish needs one it knows.
        set_media(c.source, L"A4_Roll_Paper_Portrait", A4_ROLL_AREA, c.copies);
        choose_color_depth(c.depth, DPI_360);
        configure();
        establish();
        device().plotter_definition()->get_plotter_configuration()->get_media_configuration()->set_media_name(c.media);
        begin();
        EXPECT_EQ(device().m_paper_source, c.paper_source);
        EXPECT_EQ(device().m_media_index, c.media_index);
        EXPECT_EQ(device().m_color_output, c.color_output);
        EXPECT_EQ(device().m_copy_count, c.copies);
    }
}

TEST_F(Media_Operations, FillThePageGeometryFromTheChosenRow) {
    choose_color_depth(COLORS_256, DPI_720);
    prepare();
    RASTER_Engine_Job_Block job{};
    device().fill_page_geometry(210.0f, 297.0f, 0, job);
    EXPECT_EQ(job.paper_width, 5952);
    EXPECT_EQ(job.paper_height, 8418);
    EXPECT_EQ(job.printable_width, 5784);
    EXPECT_EQ(job.printable_height, 8250);
    EXPECT_EQ(job.top_margin, 84);
    EXPECT_EQ(job.paper_code, 9);
    EXPECT_EQ(job.paper_source, 530);
}

// A media index kept from an earlier picture may lie beyond the rows of the sub-table the
// next picture selects. The device keeps it (the name matched nothing), and the geometry then
// writes nothing at all rather than reading past the table.
TEST_F(Media_Operations, AKeptIndexBeyondTheRowsOfTheNewSourceReadsNoRow) {
    set_long(RASTER_KEY_DEVICE_ID, 1);
    configure();
    establish();
    HT_Smart_Pointer<HT_Media_Configuration> media =
        device().plotter_definition()->get_plotter_configuration()->get_media_configuration();
    media->set_media_name(L"UserDefined");
    begin();
    ASSERT_EQ(device().m_media_index, 26);  // the last row of the 44-inch roll

    media->set_source_name(L"P1");           // the 44-inch save roll has 15 rows
    media->set_media_name(L"Not a media name");
    begin();
    EXPECT_EQ(device().m_paper_source, 1);
    EXPECT_EQ(device().m_media_index, 26);
    RASTER_Engine_Job_Block job;
    std::memset(&job, 0x5A, sizeof job);
    RASTER_Engine_Job_Block untouched;
    std::memset(&untouched, 0x5A, sizeof untouched);
    device().fill_page_geometry(210.0f, 297.0f, 1, job);
    EXPECT_EQ(std::memcmp(&job, &untouched, sizeof job), 0);
}

}  // namespace
