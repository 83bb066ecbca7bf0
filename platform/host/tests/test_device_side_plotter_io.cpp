/*
 * Tests the plotter output channel, with its bytes sent to a string stream through ht_test
 * controls. Writes count only between open and close. A failed open answers false and makes one
 * report to the channel's error handler. A write limit makes writes come back short. The fixture
 * gives each test a channel that holds a reference on its own error handler, and TearDown drops
 * both before the base TearDown runs.
 */
#include "platform/host/ht_plotter_io.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/host/ht_device_data.h"
#include "platform/host/ht_error_handler.h"
#include "platform/host/tests/host_balance.h"

namespace {
// A channel made as the factory makes it, with an error handler of its own, and the
// output captured in a stream.
class Plotter_IO_Test : public Host_Balance {
protected:
    void SetUp() override {
        Host_Balance::SetUp();
        handler = new HT_Error_Handler;
        // The channel takes the handler at construction and keeps its own reference on it.
        io = new HT_Plotter_IO(handler);
        io_held = io;
    }
    void TearDown() override {
        // The channel is released first, so its reference on the handler goes before the fixture's
        // own.
        io_held.release();
        handler.release();
        Host_Balance::TearDown();
    }

    std::size_t write_text(const std::string& text) { return io->write(text.data(), text.size()); }

    HT_Smart_Pointer<HT_Error_Handler> handler;
    HT_Plotter_IO* io = nullptr;
    HT_Smart_Pointer<HT_Plotter_IO> io_held;
    std::ostringstream captured;
};

TEST_F(Plotter_IO_Test, StreamSinkReceivesTheBytesBetweenOpenAndClose) {
    ht_test::set_plotter_io_sink(&captured);
    EXPECT_EQ(write_text("lost"), 0u) << "nothing is written before the open";
    ASSERT_TRUE(io->open());
    EXPECT_TRUE(io->open()) << "a second open keeps the channel as it is";
    EXPECT_EQ(write_text("ESC@"), 4u);
    EXPECT_EQ(io->write("\0\1", 2), 2u);
    // Null data writes nothing, so the total stays 4 + 2 = 6 bytes.
    EXPECT_EQ(io->write(nullptr, 5), 0u);
    EXPECT_EQ(io->get_bytes_written(), 6u);
    io->close();
    io->close();
    EXPECT_FALSE(io->is_open());
    EXPECT_EQ(write_text("late"), 0u);
    EXPECT_EQ(captured.str(), std::string("ESC@\0\1", 6));
}

TEST_F(Plotter_IO_Test, ChannelKeepsAReferenceOnItsErrorHandler) {
    // Count 2: the fixture's handler pointer and the channel each hold one reference.
    EXPECT_EQ(SPMP()->reference_count(handler.get()), 2);
    EXPECT_EQ(io->get_error_handler().get(), handler.get());
    io_held.release();
    EXPECT_EQ(SPMP()->reference_count(handler.get()), 1);
}

TEST_F(Plotter_IO_Test, FailingOpenAnswersFalseAndReportsToTheHandler) {
    ht_test::set_plotter_io_sink(&captured);
    ht_test::fail_plotter_io_open(true);
    EXPECT_FALSE(io->open());
    EXPECT_FALSE(io->is_open());
    EXPECT_EQ(write_text("x"), 0u);
    EXPECT_EQ(handler->report_count(), 1u);
    ht_test::fail_plotter_io_open(false);
    EXPECT_TRUE(io->open());
}

TEST_F(Plotter_IO_Test, OpenWithoutADestinationAnswersFalse) {
    // This test sets no sink and gives no definition, so open has nowhere to go and reports once.
    EXPECT_FALSE(io->open()) << "no definition names a file or device";
    EXPECT_EQ(handler->report_count(), 1u);
}

TEST_F(Plotter_IO_Test, WritesGoShortOnceTheLimitIsReached) {
    struct Case {
        long limit;
        std::vector<std::size_t> writes;
        std::vector<std::size_t> answered;
        std::string output;
    };
    // The limit counts bytes across writes. With limit 3, writes of 2, 2 and 2 answer 2, 1 and 0,
    // which leaves "ab" + "a". Limit 0 writes nothing, and -1 leaves writes unlimited.
    const Case cases[] = {
        {0, {4, 4}, {0, 0}, ""},
        {3, {2, 2, 2}, {2, 1, 0}, "aba"},
        {4, {4, 1}, {4, 0}, "abcd"},
        {-1, {4, 4}, {4, 4}, "abcdabcd"},
    };
    for (const Case& c : cases) {
        std::ostringstream sink;
        ht_test::set_plotter_io_sink(&sink);
        ht_test::limit_plotter_io_writes(c.limit);
        ASSERT_TRUE(io->open());
        for (std::size_t k = 0; k < c.writes.size(); ++k)
            EXPECT_EQ(io->write("abcd", c.writes[k]), c.answered[k]) << "limit " << c.limit << " write " << k;
        io->close();
        EXPECT_EQ(sink.str(), c.output) << "limit " << c.limit;
        // Controls are reset after each case so one case's sink and limit do not carry into the
        // next.
        ht_test::reset_plotter_io_controls();
    }
}

TEST_F(Plotter_IO_Test, BeginRemembersTheDocument) {
    HT_Document_Info info(L"plan");
    io->begin(&info);
    EXPECT_EQ(io->get_document_info(), &info);
}
}  // namespace
