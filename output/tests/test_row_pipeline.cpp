#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "device/plot_state.h"
#include "device/raster_buffer.h"
#include "output/row_conversion.h"
#include "output/row_pipeline.h"
#include "platform/imaging/data_buffer.h"
#include "platform/imaging/image.h"
#include "platform/imaging/rgb_color.h"
#include "platform/imaging/row_provider.h"

namespace {

using Row = std::vector<std::uint8_t>;

struct Page {
    std::int32_t bits;    // 24, 8 or 1
    std::int32_t grey;    // for 24
    std::int32_t width;
    std::int32_t height;
    // Rows written whole, going down, repeating in runs of three (an enlarged image): rows
    // like the row above are copied from the row converted before.
    bool repeating = false;
};

// A page raster inked in every other band of 64 rows (so that whole tile rows of every kind
// stay untouched between), each inked row with a run of its own and a pixel that wanders.
class Row_Pipeline_Test : public ::testing::Test {
protected:
    void TearDown() override { row_pipeline_testing::refuse_worker_threads(false); }

    void make_page(const Page& page) {
        m_page = page;
        if (page.bits == 8) {
            Imaging::RgbColor palette[256] = {};
            m_raster.create_indexed(page.width, page.height, palette);
        } else {
            m_raster.create(page.width, page.height, page.bits == 24 ? 3 : 0, 0, 3);
        }
        ASSERT_NE(m_raster.image(), nullptr);
        if (page.repeating) {
            write_repeating_rows();
            return;
        }
        for (std::int32_t y = 0; y < page.height; ++y) {
            if (y / 64 % 2 != 0)
                continue;
            for (std::int32_t x = y % 13; x < y % 13 + 9 && x < page.width; ++x)
                put(x, y, y);
            put(y * 7 % page.width, y, y + 100);
        }
    }

    // A few colours a row (packed tiles) and, in the first 12 columns, a colour a pixel (whole
    // tiles); row 40 differs from row 39 in its last pixel only.
    void write_repeating_rows() {
        std::vector<std::uint32_t> words(static_cast<std::size_t>(m_page.width));
        std::vector<std::uint8_t> bytes(words.size());
        for (std::int32_t y = 0; y < m_page.height; ++y) {
            const auto run = static_cast<std::uint32_t>(y / 3);
            for (std::int32_t x = 0; x < m_page.width; ++x) {
                const auto ux = static_cast<std::uint32_t>(x);
                std::uint32_t v = x < 12 ? ux * 7 + run * 13 + 1 : (ux / 5 + run) % 3 + 1;
                if (y == 40 && x == m_page.width - 1)
                    v = 200;
                words[static_cast<std::size_t>(x)] = (v * 37 & 0xFF) | (v * 11 & 0xFF) << 8 | (v & 0xFF) << 16 | 0xFFu << 24;
                bytes[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(v % 255 + 1);
            }
            if (m_page.bits == 24)
                m_raster.put32_row(0, y, m_page.width, words.data());
            else
                m_raster.put_row(0, y, m_page.width, bytes.data());
        }
    }

    void put(std::int32_t x, std::int32_t y, std::int32_t value) {
        const auto v = static_cast<std::uint32_t>(value);
        switch (m_page.bits) {
        case 24: m_raster.put32(x, y, (v * 37 & 0xFF) | (v * 11 & 0xFF) << 8 | (v & 0xFF) << 16 | 0xFFu << 24); break;
        case 8: m_raster.put8(x, y, static_cast<std::uint8_t>(v % 255 + 1)); break;
        default: m_raster.put1(x, y, 1); break;
        }
    }

    // Each row of the page as a direct conversion gives it, `pixels` engine pixels each.
    std::vector<Row> rows_converted_directly(std::int32_t pixels) {
        std::unique_ptr<Imaging::RowProvider> rows = m_raster.image()->createRowProvider();
        Imaging::DataBuffer buffer;
        std::vector<Row> converted;
        Row row(static_cast<std::size_t>(pixels) * 4);
        while (raster_plotter_convert_row(*rows, buffer, m_page.bits, m_page.grey, pixels, row.data()))
            converted.push_back(row);
        return converted;
    }

    Raster_Buffer m_raster;
    Page m_page{};
};

// Both rows of every band read back from the band buffers as a direct conversion gives them,
// with the worker and without one, rings of one band and more (the worker waits for room),
// the second row behind a gap or overlapping the first row's tail, odd and even row counts.
TEST_F(Row_Pipeline_Test, BandsHoldTheRowsADirectConversionGives) {
    struct Case {
        Page page;
        std::int32_t bands;
        std::int32_t engine_width;  // where the second row starts, in pixels
    };
    const Case cases[] = {
        {{24, 0, 50, 201}, 2, 53},   // a gap of white after each row
        {{24, 1, 50, 200}, 3, 50},
        {{8, 0, 70, 193}, 1, 40},    // the second row overwrites the first's tail
        {{1, 0, 140, 130}, 2, 140},
        {{24, 0, 100, 71, true}, 1, 60},  // repeated rows, the second row over the first's tail
        {{24, 1, 100, 70, true}, 3, 100},
        {{8, 0, 100, 70, true}, 2, 100},
    };
    for (const Case& c : cases) {
        for (const bool refused : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.page.bits << " bits, " << c.page.height << " rows"
                                            << (refused ? ", no worker" : ", worker"));
            make_page(c.page);
            const std::vector<Row> expected = rows_converted_directly(c.page.width);
            ASSERT_EQ(expected.size(), static_cast<std::size_t>(c.page.height));

            row_pipeline_testing::refuse_worker_threads(refused);
            std::unique_ptr<Imaging::RowProvider> provider = m_raster.image()->createRowProvider();
            Imaging::DataBuffer buffer;
            const std::size_t offset = static_cast<std::size_t>(c.engine_width) * 4;
            const std::size_t band_bytes = std::max<std::size_t>(c.page.width * 8 + 8, offset * 2);
            Row_Pipeline pipeline({*provider, buffer, c.page.bits, c.page.grey, c.page.width, c.page.height},
                                  band_bytes, offset, c.bands);
            ASSERT_TRUE(pipeline.allocate());
            pipeline.start();
            EXPECT_EQ(pipeline.has_worker(), !refused);

            // The engine reads the first row up to the second; the second row whole.
            const std::size_t first_bytes = std::min<std::size_t>(offset, c.page.width * 4);
            for (std::int32_t row = 0; row < c.page.height; ++row) {
                const std::uint8_t* band = pipeline.converted_row(row);
                ASSERT_NE(band, nullptr) << "row " << row;
                if (row % 2 == 0 && row + 1 < c.page.height)
                    continue;
                // A worker that overran the band would have written into it by now.
                std::this_thread::sleep_for(std::chrono::microseconds(50));
                const auto at = static_cast<std::size_t>(row);
                if (row % 2 == 1) {
                    EXPECT_EQ(Row(band, band + first_bytes), Row(expected[at - 1].begin(), expected[at - 1].begin() + first_bytes))
                        << "row " << row - 1;
                    EXPECT_EQ(Row(band + offset, band + offset + c.page.width * 4), expected[at]) << "row " << row;
                    pipeline.band_sent();
                } else {
                    EXPECT_EQ(Row(band, band + c.page.width * 4), expected[at]) << "last row " << row;
                }
            }
            EXPECT_EQ(pipeline.converted_row(c.page.height), nullptr) << "a row below the page";
        }
    }
}

// A provider with fewer rows than the page: the rows it has come, then none; the worker (if
// any) has ended and is joined.
TEST_F(Row_Pipeline_Test, RowsEndWhereTheProviderHasNoneLeft) {
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "no worker" : "worker");
        make_page({24, 0, 20, 5});
        const std::vector<Row> expected = rows_converted_directly(20);
        row_pipeline_testing::refuse_worker_threads(refused);
        std::unique_ptr<Imaging::RowProvider> provider = m_raster.image()->createRowProvider();
        Imaging::DataBuffer buffer;
        Row_Pipeline pipeline({*provider, buffer, 24, 0, 20, 8}, 20 * 8 + 8, 20 * 4, 4);
        ASSERT_TRUE(pipeline.allocate());
        pipeline.start();
        for (std::int32_t row = 0; row < 5; ++row) {
            const std::uint8_t* band = pipeline.converted_row(row);
            ASSERT_NE(band, nullptr) << row;
            const std::uint8_t* pixels = band + (row % 2 != 0 ? 20 * 4 : 0);
            EXPECT_EQ(Row(pixels, pixels + 80), expected[static_cast<std::size_t>(row)]) << row;
            if (row % 2 == 1)
                pipeline.band_sent();
        }
        EXPECT_EQ(pipeline.converted_row(5), nullptr);
        pipeline.stop();
        EXPECT_FALSE(pipeline.has_worker());
    }
}

// A job ends part way (an abort, an engine error) while the worker waits for room in a full
// ring or still converts: stopping returns, joins the worker and gives no further row; so does
// a pipeline merely destroyed. A row whose buffer still holds a band not sent does not come.
TEST_F(Row_Pipeline_Test, StoppingPartWayJoinsTheWorkerAndEndsTheRows) {
    make_page({24, 0, 64, 200});
    const struct {
        std::int32_t rows_taken;
        bool stopped;  // else only destroyed
    } cases[] = {{0, true}, {1, true}, {2, true}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows_taken << (c.stopped ? " stopped" : " destroyed"));
        std::unique_ptr<Imaging::RowProvider> provider = m_raster.image()->createRowProvider();
        Imaging::DataBuffer buffer;
        Row_Pipeline pipeline({*provider, buffer, 24, 0, 64, 200}, 64 * 8 + 8, 64 * 4, 1);
        ASSERT_TRUE(pipeline.allocate());
        pipeline.start();
        ASSERT_TRUE(pipeline.has_worker());
        for (std::int32_t row = 0; row < c.rows_taken; ++row)
            ASSERT_NE(pipeline.converted_row(row), nullptr);
        if (c.rows_taken == 2) {
            EXPECT_EQ(pipeline.converted_row(2), nullptr) << "the ring's only band was not sent";
        }
        if (!c.stopped)
            continue;
        pipeline.stop();
        EXPECT_FALSE(pipeline.has_worker());
        EXPECT_EQ(pipeline.converted_row(c.rows_taken), nullptr);
        pipeline.stop();
    }
}

// Without its ring a pipeline gives no row and starts no worker.
TEST_F(Row_Pipeline_Test, NothingBeforeTheRingIsAllocated) {
    make_page({24, 0, 16, 4});
    std::unique_ptr<Imaging::RowProvider> provider = m_raster.image()->createRowProvider();
    Imaging::DataBuffer buffer;
    Row_Pipeline pipeline({*provider, buffer, 24, 0, 16, 4}, 16 * 8 + 8, 16 * 4, 2);
    pipeline.start();
    EXPECT_FALSE(pipeline.has_worker());
    EXPECT_EQ(pipeline.converted_row(0), nullptr);
    EXPECT_EQ(provider->rowsLeft(), 4) << "no row was read";
}

}  // namespace
