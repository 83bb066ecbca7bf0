/*
 * Tests the callback the engine writes its output through, and the code around it. Bytes given to
 * raster_plotter_engine_output go to the current output driver's plotter stream. When a spool file
 * is open, they are also appended to it and added to the current chunk's count, and the largest
 * chunk is tracked. The fixture captures plotter output in a string stream, gives the device an
 * opened plotter IO and resets the write-failure latch. TearDown closes the spool and clears the
 * process-wide output driver, so no global state reaches the next test. Further tests cover 64-bit
 * spool sizes, write-failure latching, abort through the progress object and the engine's error
 * texts.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "device/plot_state.h"
#include "device/tests/draw_device_fixture.h"
#include "output/engine_errors.h"
#include "output/engine_output.h"
#include "output/spool_state.h"
#include "platform/host/ht_plotter_io.h"
#include "platform/win/windows.h"

namespace {

// A device whose plotter output is open on a captured stream, and a clean spool state.
class Engine_Output_Test : public Draw_Device_Test {
protected:
    std::ostringstream output;

    void SetUp() override
    {
        Draw_Device_Test::SetUp();
        ht_test::set_plotter_io_sink(&output);
        make_device({});
        device().m_plotter_io = new HT_Plotter_IO(nullptr);
        ASSERT_TRUE(device().m_plotter_io->open());
        // Starts each test unlatched, so the failure tests see the latch set by their own writes
        // only.
        device().m_write_failed = 0;
    }
    void TearDown() override
    {
        // The spool handle and chunk table are globals, so they are closed and cleared before the
        // base fixture goes.
        close_spool();
        raster_current_output_driver = nullptr;
        Draw_Device_Test::TearDown();
    }

    void open_spool(std::int32_t chunks)
    {
        // The name carries the run's random seed, so runs with different seeds use different
        // files. CREATE_ALWAYS truncates a leftover file of the same name.
        m_spool_path = std::wstring(L"engine_output_test_") + std::to_wstring(::testing::UnitTest::GetInstance()->random_seed()) + L".cpy";
        raster_spool_file = CreateFileW(m_spool_path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(raster_spool_file, INVALID_HANDLE_VALUE);
        // The global chunk table points into this vector's storage, so the vector must not be
        // resized while the spool is open. close_spool drops the pointer.
        m_chunks.assign(static_cast<std::size_t>(chunks), 0);
        raster_spool_chunk_sizes = m_chunks.data();
        raster_spool_chunk_index = 0;
        raster_spool_largest_chunk = 0;
        raster_spool_closed_bytes = 0;
    }
    std::string spool_contents()
    {
        // Rewinds (0 is FILE_BEGIN) because writes leave the pointer at the end. Reading
        // everything puts it back at the end, so later sends still append. At most 256 bytes are
        // read.
        SetFilePointer(raster_spool_file, 0, nullptr, 0);
        std::string text(256, '\0');
        DWORD read = 0;
        ReadFile(raster_spool_file, text.data(), static_cast<DWORD>(text.size()), &read, nullptr);
        text.resize(read);
        return text;
    }
    void close_spool()
    {
        if (raster_spool_file != nullptr) {
            CloseHandle(raster_spool_file);
            DeleteFileW(m_spool_path.c_str());
        }
        raster_spool_file = nullptr;
        raster_spool_chunk_sizes = nullptr;
    }
    std::vector<std::int64_t> m_chunks;

private:
    std::wstring m_spool_path;
};

// Passes a null first argument and answers the callback's result.
std::int32_t send(const std::string& bytes)
{
    return raster_plotter_engine_output(nullptr, bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

TEST_F(Engine_Output_Test, WithoutDriverOrSpoolFileTheOutputGoesNowhere)
{
    raster_current_output_driver = nullptr;
    // The callback answers 1 even when the bytes have nowhere to go.
    EXPECT_EQ(send("abc"), 1);
    EXPECT_EQ(output.str(), "");
}

TEST_F(Engine_Output_Test, OutputGoesToTheDrawingDevicesPlotterOutput)
{
    // set_output_driver stores the device in the global that the callback reads.
    device().set_output_driver(&device());
    EXPECT_EQ(raster_current_output_driver, &device());
    EXPECT_EQ(send("abc"), 1);
    EXPECT_EQ(send("defg"), 1);
    EXPECT_EQ(output.str(), "abcdefg");
}

TEST_F(Engine_Output_Test, SpoolFileKeepsTheBytesAndCountsThemPerChunk)
{
    open_spool(4);
    raster_current_output_driver = nullptr;  // the spool is kept even when nothing is sent
    send("0123456789");
    // Stands in for closing chunk 0 by hand: 10 bytes closed, and the next bytes count toward
    // chunk 1.
    raster_spool_closed_bytes = 10;
    raster_spool_chunk_index = 1;
    send("ab");
    send("cde");
    raster_spool_chunk_index = 2;
    send("f");
    EXPECT_EQ(spool_contents(), "0123456789abcdef");
    // Chunk 1 gets 2 + 3 = 5 and chunk 2 gets 1. The largest stays chunk 0's 10.
    EXPECT_EQ(m_chunks, (std::vector<std::int64_t>{10, 5, 1, 0}));
    EXPECT_EQ(raster_spool_largest_chunk, 10);
    EXPECT_EQ(output.str(), "");

    // Without a chunk table the bytes are still kept.
    raster_spool_chunk_sizes = nullptr;
    send("g");
    EXPECT_EQ(spool_contents(), "0123456789abcdefg");
}

// A first copy past 2 GiB: the counts go on past the 32-bit limit instead of overflowing or
// stopping there (the figures are those of a 2 GiB page's chunk table).
TEST_F(Engine_Output_Test, ChunkCountsAndOffsetsPassTwoGibibytes)
{
    open_spool(4);
    m_chunks[0] = 2147397657;
    raster_spool_largest_chunk = 2147397657;
    const std::string band(154918, 'b');
    // 2147397657 + 154918 = 2147552575, past INT32_MAX (2147483647).
    send(band);
    EXPECT_EQ(m_chunks[0], 2147552575);
    EXPECT_EQ(raster_spool_largest_chunk, 2147552575);
    // Closing adds the chunk to the closed total and moves to the next index.
    raster_spool_close_chunk();
    EXPECT_EQ(raster_spool_closed_bytes, 2147552575);
    EXPECT_EQ(raster_spool_chunk_index, 1);
    send(band);
    raster_spool_close_chunk();
    // After the second close, 2147552575 + 154918 = 2147707493 bytes are closed. Adding 2147483648
    // gives 4295191141.
    raster_spool_closed_bytes += 2147483648;  // another 2 GiB of chunks
    send("end");
    EXPECT_EQ(raster_spool_closed_bytes, 4295191141);
    // The counted bytes are the closed total plus the open chunk's 3 bytes.
    EXPECT_EQ(raster_spool_counted_bytes(), 4295191144);
    EXPECT_EQ(m_chunks, (std::vector<std::int64_t>{2147552575, 154918, 3, 0}));
}

// The spool file's size as a whole, past 4 GiB (a sparse file takes no disk).
TEST_F(Engine_Output_Test, SpoolFileSizeIsTakenWhole)
{
    open_spool(1);
    ASSERT_NE(SetFilePointer(raster_spool_file, 3, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    LONG high = 1;
    // With a high part of 1 the offset is 2^32 + 3 = 4294967299, and SetEndOfFile makes that the
    // size.
    ASSERT_NE(SetFilePointer(raster_spool_file, 3, &high, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    ASSERT_TRUE(SetEndOfFile(raster_spool_file));
    EXPECT_EQ(raster_spool_file_size(raster_spool_file), 4294967299);
    ASSERT_NE(SetFilePointer(raster_spool_file, -1, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    ASSERT_TRUE(SetEndOfFile(raster_spool_file));
    EXPECT_EQ(raster_spool_file_size(raster_spool_file), 4294967298);
    // An invalid handle gives -1 rather than a size.
    EXPECT_EQ(raster_spool_file_size(INVALID_HANDLE_VALUE), -1);
}

TEST_F(Engine_Output_Test, EmptyOrMissingDataChangesNothing)
{
    open_spool(2);
    device().set_output_driver(&device());
    // Null data, a negative size and a zero size each answer 1, write nothing and leave the latch
    // clear.
    EXPECT_EQ(raster_plotter_engine_output(nullptr, nullptr, 5), 1);
    EXPECT_EQ(raster_plotter_engine_output(nullptr, "abc", -3), 1);
    EXPECT_EQ(raster_plotter_engine_output(nullptr, "abc", 0), 1);
    EXPECT_EQ(m_chunks, (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(output.str(), "");
    EXPECT_EQ(device().m_write_failed, 0);
}

TEST_F(Engine_Output_Test, FirstShortWriteIsSignalledOnceAndTheRestOfThePictureIsSkipped)
{
    struct Step {
        std::string bytes;
        std::int32_t result;
    };
    // With a five-byte limit, abc fits and answers 0, and defg is cut after "de". That first short
    // write alone answers 1 and sends the one signal. hij and k are skipped once the latch is set
    // and answer 0, as a success does.
    ht_test::limit_plotter_io_writes(5);
    const Step steps[] = {{"abc", 0}, {"defg", 1}, {"hij", 0}, {"k", 0}};
    for (const Step& step : steps) {
        EXPECT_EQ(device().write_to_plotter(step.bytes.data(), static_cast<std::int32_t>(step.bytes.size())),
                  step.result)
            << step.bytes;
    }
    EXPECT_EQ(output.str(), "abcde");
    EXPECT_EQ(progress().signal_count(), 1);
    EXPECT_EQ(progress().last_signal(), HT_Plot_Progress::SIGNAL_WRITE_FAILED);
    EXPECT_EQ(device().m_write_failed, 1);
}

TEST_F(Engine_Output_Test, FailingWriteWithoutProgressObjectOnlyLatches)
{
    // With no progress object, the first failing write still answers 1 and latches; it just has
    // nothing to signal.
    device().m_progress = nullptr;
    ht_test::limit_plotter_io_writes(0);
    EXPECT_EQ(device().write_to_plotter("abc", 3), 1);
    EXPECT_EQ(device().write_to_plotter("abc", 3), 0);
    EXPECT_EQ(device().m_write_failed, 1);
}

TEST_F(Engine_Output_Test, AbortIsTheProgressObjectsAnswer)
{
    EXPECT_FALSE(device().is_plot_aborted());
    progress().request_abort();
    EXPECT_TRUE(device().is_plot_aborted());
    // Without a progress object the plot never reads as aborted.
    device().m_progress = nullptr;
    EXPECT_FALSE(device().is_plot_aborted());
}

TEST(Engine_Error_Text, EachCodeHasItsText)
{
    struct Case {
        std::int32_t code;
        const wchar_t* text;
    };
    const Case cases[] = {
        {-2, L"API Call Procedure Violation"},
        {-4, L"Failed to write to memory."},
        {-5, L"Incorrect handle used."},
        {-10, L"An error has occurred. The cause cannot be identified."},
        {-15, L"Spooler Error"},
        {-3, L"Other Error"},
        {0, L"Other Error"},
        {INT32_MIN, L"Other Error"},
    };
    for (const Case& c : cases) {
        // Prefilled so the test shows the text is replaced rather than appended to or left as it
        // was.
        std::wstring text = L"left over";
        raster_plotter_engine_error_text(c.code, text);
        EXPECT_EQ(text, c.text) << c.code;
    }
}

}  // namespace
