/*
 * Checks the media-selection functions table by table: paper source from a source name, the media
 * row index from a media name, colour output from a colour depth, the copy count, and the page
 * geometry a request yields. Geometry is checked twice. First it is checked as the value
 * raster_page_geometry returns. Then it is checked as the fields raster_fill_page_geometry writes
 * into a job record. That record is first filled with a marker byte, so any write outside the
 * expected fields shows up as an unmarked byte. The PrintTo overloads let gtest show sizes and
 * geometry readably when an expectation fails.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "output/media_selection.h"

void PrintTo(const RASTER_Page_Sizes& s, std::ostream* os)
{
    *os << "paper " << s.paper_width << " x " << s.paper_height << ", printable " << s.printable_width << " x "
        << s.printable_height << ", top " << s.top_margin;
}

// The stream is switched to hex for the flags and back to decimal, since the base setting persists
// and would otherwise turn the source code and later output hex too.
void PrintTo(const RASTER_Page_Geometry& g, std::ostream* os)
{
    *os << "{";
    // Sizes are optional because resolutions without sizes still give a code, flags and source.
    if (g.sizes)
        PrintTo(*g.sizes, os);
    else
        *os << "no sizes";
    *os << ", code " << g.paper_code << ", flags 0x" << std::hex << g.media_flags << std::dec << ", source "
        << g.source_code << "}";
}

namespace {

// Used only in failure messages. Each wide character is cut to a char, which is exact for the
// ASCII names these tables use.
std::string narrow(std::wstring_view text) { return std::string(text.begin(), text.end()); }

TEST(MediaSelection, PaperSourceFromSourceName)
{
    struct Case {
        std::wstring_view name;
        std::int32_t source;
    };
    // Only the exact names P0, P1 and P2 give their number. Any change in case, a space on either
    // side, a trailing character, P3, a bare P or an empty name falls back to 0.
    const Case cases[] = {
        {L"P0", 0}, {L"P1", 1}, {L"P2", 2},
        {L"p1", 0}, {L"P1 ", 0}, {L" P2", 0}, {L"P3", 0}, {L"P", 0}, {L"", 0}, {L"P2x", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(raster_paper_source_from_name(c.name), c.source) << '"' << narrow(c.name) << '"';
}

TEST(MediaSelection, MediaIndexFromMediaName)
{
    struct Case {
        std::wstring_view name;
        std::int32_t device_id, paper_source, kept, index;
    };
    // Matching is case-sensitive and by prefix, so a name that goes on past a key still finds that
    // key's row. Names starting with "User-" or "UserDefined" pick the user-size row of the media
    // set. That row depends on device and source: 19 on the device 0 roll, 11 on its save roll and
    // sheet, 26 on the device 1 roll, and 14 on its save roll and sheet. A key that belongs to
    // another media set, such as a sheet key on the roll, matches nothing.
    const Case cases[] = {
        // Keys select their rows.
        {L"A4_Roll_Paper_Portrait",        0, 0, 7,  0},
        {L"A4_Roll_Paper_Landscape",       0, 0, 7,  1},
        {L"ARCH_D_Roll_Paper_Portrait",    0, 0, 0, 18},
        {L"A0_Roll_Paper_Portrait",        1, 0, 0,  8},
        {L"ARCH_E_Sheet",                  1, 2, 0, 13},
        {L"ANSI_B_Save_Roll_Paper",        1, 1, 0,  5},
        // A name that goes on after the key.
        {L"A4_Sheet (210 x 297 mm)",       0, 2, 5,  0},
        {L"A4_Roll_Paper_Landscape_xyz",   0, 0, 5,  1},
        // The user's own size.
        {L"User-210x297",                  0, 0, 3, 19},
        {L"User-",                         0, 1, 3, 11},
        {L"UserDefined",                   0, 2, 3, 11},
        {L"UserDefined",                   1, 0, 3, 26},
        {L"User-Big",                      1, 1, 3, 14},
        {L"UserDefined and more",          1, 2, 3, 14},
        // Nothing matches: the kept index stays, whatever it is.
        {L"User",                          0, 0, 4,  4},
        {L"user-210x297",                  0, 0, 4,  4},
        {L"UserDefine",                    0, 0, 4,  4},
        {L"a4_roll_paper_portrait",        0, 0, 4,  4},
        {L"A4",                            0, 0, 4,  4},
        {L"Letter",                        0, 0, -1, -1},
        {L"",                              1, 0, 9,  9},
        {L"A4_Sheet",                      0, 0, 6,  6},   // a sheet key on roll
        {L"ARCH_E_Sheet",                  0, 2, 6,  6},   // a 44-inch size on the 24-inch printer
        {L"Letter",                        0, 1, 19, 19},  // kept from the roll, beyond the save roll's rows
        // Outside the media sets: the kept index stays even for matching names.
        {L"A4_Sheet",                      2, 2, 6,  6},
        {L"UserDefined",                   2, 0, 6,  6},
        {L"A4_Sheet",                      0, 3, 6,  6},
        {L"A4_Roll_Paper_Portrait",       -1, 0, 6,  6},
        {L"A4_Roll_Paper_Portrait",        0, -1, 6, 6},
    };
    // Any case that matches nothing must return the kept index unchanged, including -1, so the
    // tests pass distinct kept values to tell a match from a fallback.
    for (const Case& c : cases)
        EXPECT_EQ(raster_find_media_index(c.name, c.device_id, c.paper_source, c.kept), c.index)
            << '"' << narrow(c.name) << "\" device " << c.device_id << " source " << c.paper_source;
}

TEST(MediaSelection, ColourOutputFromColourDepth)
{
    struct Case {
        std::int32_t depth, colour;
    };
    // Only depths 4 and 256 turn colour output on. Their negatives, zero, and the depths 2, 16, 24
    // and 32 all give 0.
    const Case cases[] = {{4, 1}, {256, 1}, {-4, 0}, {-256, 0}, {16, 0}, {0, 0}, {2, 0}, {24, 0}, {32, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(raster_color_output_from_depth(c.depth), c.colour) << "depth " << c.depth;
}

TEST(MediaSelection, CopyCountIsTakenAsItStands)
{
    // The count comes back as given: zero, negative and large values are neither clamped nor
    // replaced.
    for (std::int32_t copies : {1, 3, 0, -2, 10000})
        EXPECT_EQ(raster_copy_count(copies), copies);
}

// ---- Page geometry ----

constexpr std::uint32_t roll_flags = 0x80000000u;
constexpr std::uint32_t roll_rotated_flags = 0x80000020u;
constexpr std::uint32_t save_roll_flags = 0x80000801u;
constexpr std::uint32_t save_roll_rotated_flags = 0x80000821u;
// The sheet expects the same flags as the unrotated roll. The rotated sheet case below shows that
// orientation leaves the sheet's flags unchanged.
constexpr std::uint32_t sheet_flags = 0x80000000u;

// The user size in millimetres and the orientation default to 0. Cases that read sizes from a
// media row leave them unset, and orientation 1 is the rotated request.
RASTER_Page_Request request(std::int32_t device_id, std::int32_t paper_source, std::int32_t media_index,
                            std::int32_t dpi, float width_mm = 0, float height_mm = 0, std::int32_t orientation = 0)
{
    return {device_id, paper_source, media_index, dpi, width_mm, height_mm, orientation};
}

RASTER_Page_Geometry geometry(std::optional<RASTER_Page_Sizes> sizes, std::int32_t code, std::uint32_t flags,
                              std::int32_t source)
{
    return {sizes, code, flags, source};
}

TEST(PageGeometry, FromTheMediaRowOrTheUsersSize)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = std::numeric_limits<float>::max();
    struct Case {
        const char* label;
        RASTER_Page_Request request;
        std::optional<RASTER_Page_Geometry> expected;
    };
    // At 360 dpi the A4 roll row gives paper 2976 x 4209 with 42 dots taken off each side, so
    // printable is 2892 x 4125. At 720 dpi every figure doubles. On the save roll the printable
    // height equals the paper height and the top margin is 0. On the sheet the top margin is still
    // 42, but printable height is 3969, leaving 198 dots below. The source code follows the paper
    // source alone: 530 for the roll, 256 for the save roll, 4 for the sheet.
    const Case cases[] = {
        {"A4 roll portrait, 360 dpi", request(0, 0, 0, 360),
         geometry(RASTER_Page_Sizes{2976, 4209, 2892, 4125, 42}, 9, roll_flags, 530)},
        {"A4 roll portrait, 720 dpi", request(0, 0, 0, 720),
         geometry(RASTER_Page_Sizes{5952, 8418, 5784, 8250, 84}, 9, roll_flags, 530)},
        {"A4 roll landscape, rotated", request(0, 0, 1, 360, 0, 0, 1),
         geometry(RASTER_Page_Sizes{4209, 2976, 4125, 2892, 42}, 256, roll_rotated_flags, 530)},
        {"A4 save roll, rotated", request(0, 1, 0, 360, 0, 0, 1),
         geometry(RASTER_Page_Sizes{2976, 4209, 2892, 4209, 0}, 9, save_roll_rotated_flags, 256)},
        {"A4 save roll, 720 dpi", request(1, 1, 0, 720),
         geometry(RASTER_Page_Sizes{5952, 8418, 5784, 8418, 0}, 9, save_roll_flags, 256)},
        {"A4 sheet, rotated", request(0, 2, 0, 360, 0, 0, 1),
         geometry(RASTER_Page_Sizes{2976, 4209, 2892, 3969, 42}, 9, sheet_flags, 4)},
        {"ARCH E 44-inch roll, 720 dpi", request(1, 0, 25, 720),
         geometry(RASTER_Page_Sizes{25920, 34560, 25752, 34392, 84}, 256, roll_flags, 530)},
        // The user's own size, from millimetres.
        {"user size, 24-inch roll", request(0, 0, 19, 360, 210, 297),
         geometry(RASTER_Page_Sizes{3060, 4293, 2976, 4209, 42}, 256, roll_flags, 530)},
        {"user size, roll, 720 dpi", request(0, 0, 19, 720, 210, 297),
         geometry(RASTER_Page_Sizes{6120, 8586, 5952, 8418, 84}, 256, roll_flags, 530)},
        {"user size, save roll, rotated", request(0, 1, 11, 360, 210, 297, 1),
         geometry(RASTER_Page_Sizes{3060, 4209, 2976, 4209, 0}, 256, save_roll_rotated_flags, 256)},
        {"user size, 44-inch sheet, 720 dpi", request(1, 2, 14, 720, 210, 297),
         geometry(RASTER_Page_Sizes{6120, 8898, 5952, 8418, 84}, 256, sheet_flags, 4)},
        // 25.4f is just below 25.4: in double precision one inch is 359 dots, not 360.
        {"user size, double precision", request(0, 0, 19, 360, 25.4f, 1000),
         geometry(RASTER_Page_Sizes{443, 14257, 359, 14173, 42}, 256, roll_flags, 530)},
        // Other resolutions: code, flags and source, but no sizes.
        {"300 dpi", request(0, 1, 0, 300, 0, 0, 1), geometry(std::nullopt, 9, save_roll_rotated_flags, 256)},
        {"600 dpi, user size", request(0, 2, 11, 600, 210, 297), geometry(std::nullopt, 256, sheet_flags, 4)},
        {"0 dpi", request(1, 0, 0, 0), geometry(std::nullopt, 9, roll_flags, 530)},
        // A user's size whose dots do not fit 32 bits gives no sizes.
        {"user size, not a number", request(0, 0, 19, 360, nan, 297), geometry(std::nullopt, 256, roll_flags, 530)},
        {"user size, too large", request(0, 0, 19, 720, 210, huge), geometry(std::nullopt, 256, roll_flags, 530)},
        // Outside the media sets, or no such row: nothing.
        {"device id 2", request(2, 0, 0, 360), std::nullopt},
        {"device id -1", request(-1, 0, 0, 360), std::nullopt},
        {"paper source 3", request(0, 3, 0, 360), std::nullopt},
        {"roll index kept for the save roll", request(0, 1, 19, 360), std::nullopt},
        {"index one past the 44-inch roll", request(1, 0, 27, 360), std::nullopt},
        {"negative index", request(0, 0, -1, 360), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(raster_page_geometry(c.request), c.expected) << c.label;
}

// At 720 dpi the roll adds 84 dots on each side. A width of 1e9 dots still fits in 32 bits, while
// 2.2e9 exceeds INT32_MAX. In that case the geometry still comes back, but without sizes.
TEST(PageGeometry, UserSizeThatJustFitsAndJustOverflows)
{
    // 720 dpi roll: the paper adds 168 dots; the largest printable size is INT32_MAX - 168.
    constexpr double dots_per_mm = 720 / 25.4;
    // Turns a dot count back into millimetres at 720 dpi, so that each test size lands on a chosen
    // side of the 32-bit limit.
    const auto millimetres_for = [&](double dots) { return static_cast<float>(dots / dots_per_mm); };
    const float fits = millimetres_for(1.0e9);
    const float too_large = millimetres_for(2.2e9);
    const std::optional<RASTER_Page_Geometry> small = raster_page_geometry(request(0, 0, 19, 720, fits, fits));
    ASSERT_TRUE(small && small->sizes);
    EXPECT_EQ(small->sizes->paper_width, small->sizes->printable_width + 168);
    const std::optional<RASTER_Page_Geometry> large = raster_page_geometry(request(0, 0, 19, 720, too_large, 10));
    ASSERT_TRUE(large);
    EXPECT_EQ(large->sizes, std::nullopt);
}

// ---- Writing into the job record ----

constexpr unsigned char mark_byte = 0x5A;
constexpr std::int32_t marked_field = 0x5A5A5A5A;

// Fills the whole record, padding included, with one byte value. Any byte the code under test
// writes then differs from the marker, unless it happens to write that same value.
void mark(RASTER_Engine_Job_Block& job) { std::memset(&job, mark_byte, sizeof job); }

// The bytes are copied out rather than read through a cast, and a single byte that differs from
// the marker fails the check.
bool all_marked(const RASTER_Engine_Job_Block& job)
{
    unsigned char bytes[sizeof job];
    std::memcpy(bytes, &job, sizeof job);
    for (unsigned char byte : bytes)
        if (byte != mark_byte)
            return false;
    return true;
}

using Job_Field = std::int32_t RASTER_Engine_Job_Block::*;

// These are the fields written when sizes exist. Resetting them to the marker and then finding
// every byte marked proves that no other byte changed.
constexpr Job_Field size_fields[] = {
    &RASTER_Engine_Job_Block::paper_width,     &RASTER_Engine_Job_Block::paper_height,
    &RASTER_Engine_Job_Block::printable_width, &RASTER_Engine_Job_Block::printable_height,
    &RASTER_Engine_Job_Block::image_width,     &RASTER_Engine_Job_Block::image_height,
    &RASTER_Engine_Job_Block::left_margin,     &RASTER_Engine_Job_Block::top_margin,
    &RASTER_Engine_Job_Block::geometry_reserved_108,
};

// These fields are written even when there are no sizes. They come from the media row and the
// paper source.
constexpr Job_Field row_fields[] = {
    &RASTER_Engine_Job_Block::media_flags,
    &RASTER_Engine_Job_Block::paper_source,
    &RASTER_Engine_Job_Block::paper_code,
};

TEST(PageGeometry, WritesTheGeometryFieldsOfTheJobRecordAndNothingElse)
{
    RASTER_Engine_Job_Block job;
    mark(job);
    // The unrotated A4 portrait row at 720 dpi is used, but with orientation 1. The sizes stay
    // portrait, unlike the landscape row above, while the flags take their rotated form. The image
    // size copies the printable size, and the left margin is 0.
    raster_fill_page_geometry(request(0, 0, 0, 720, 0, 0, 1), job);

    EXPECT_EQ(job.paper_width, 5952);
    EXPECT_EQ(job.paper_height, 8418);
    EXPECT_EQ(job.printable_width, 5784);
    EXPECT_EQ(job.printable_height, 8250);
    EXPECT_EQ(job.image_width, 5784);
    EXPECT_EQ(job.image_height, 8250);
    EXPECT_EQ(job.left_margin, 0);
    EXPECT_EQ(job.top_margin, 84);
    EXPECT_EQ(job.geometry_reserved_108, 0);
    EXPECT_EQ(static_cast<std::uint32_t>(job.media_flags), roll_rotated_flags);
    EXPECT_EQ(job.paper_source, 530);
    EXPECT_EQ(job.paper_code, 9);

    // The rest of the record belongs to the job step.
    for (Job_Field field : size_fields)
        job.*field = marked_field;
    for (Job_Field field : row_fields)
        job.*field = marked_field;
    EXPECT_TRUE(all_marked(job));
}

TEST(PageGeometry, OtherResolutionWritesNoSizesAndNoMargins)
{
    RASTER_Engine_Job_Block job;
    mark(job);
    // At 300 dpi there are no sizes, so only the three row fields may change. Every size and
    // margin field must keep the marker.
    raster_fill_page_geometry(request(0, 1, 0, 300, 0, 0, 1), job);

    EXPECT_EQ(job.paper_code, 9);
    EXPECT_EQ(static_cast<std::uint32_t>(job.media_flags), save_roll_rotated_flags);
    EXPECT_EQ(job.paper_source, 256);
    for (Job_Field field : row_fields)
        job.*field = marked_field;
    EXPECT_TRUE(all_marked(job));
}

TEST(PageGeometry, NoGeometryLeavesTheRecordUntouched)
{
    // When raster_page_geometry would return nothing, the record must keep every marker byte. The
    // device 0 sheet has rows 0 to 11, so index 12 falls outside it.
    const RASTER_Page_Request requests[] = {
        request(2, 0, 0, 360),   // Device_ID 2
        request(0, 5, 0, 360),   // unknown paper source
        request(0, 2, 12, 360),  // index beyond the 24-inch sheet rows
    };
    for (const RASTER_Page_Request& r : requests) {
        RASTER_Engine_Job_Block job;
        mark(job);
        raster_fill_page_geometry(r, job);
        EXPECT_TRUE(all_marked(job)) << "device " << r.device_id << " source " << r.paper_source << " index "
                                     << r.media_index;
    }
}

}  // namespace
