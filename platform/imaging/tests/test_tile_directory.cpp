#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/imaging/imaging_test_controls.h"
#include "platform/imaging/tests/image_test_support.h"

using Imaging::PixelType;
using imaging_test::makeImage;
using imaging_test::readAllRows;
using imaging_test::wordAt;

namespace {

// A 32-bit image with its write access and, beside it, what every pixel must read.
struct Page {
    Page(std::int32_t width, std::int32_t height)
        : width(width), height(height), image(makeImage(PixelType::Bits32, width, height)),
          access(image ? image->createContext(1, 4) : nullptr),
          expected(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u)
    {
    }
    void put(std::int32_t x, std::int32_t y, std::uint32_t value)
    {
        access->put32(x, y, value);
        expected[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = value;
    }
    void fillRow(std::int32_t y, std::uint32_t value)
    {
        const std::vector<std::uint32_t> row(static_cast<std::size_t>(width), value);
        access->putRow(y, 0, width, row.data());
        std::fill_n(expected.begin() + static_cast<std::ptrdiff_t>(y) * width, width, value);
    }
    // Every pixel through pixelAt and through the row provider; the first difference.
    void expectAsWritten() const
    {
        const auto rows = readAllRows(*image);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(height));
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                const std::uint32_t want = expected[static_cast<std::size_t>(y) * width + x];
                ASSERT_EQ(image->pixelAt(x, y), want) << "pixelAt " << x << ", " << y;
                ASSERT_EQ(wordAt(rows[static_cast<std::size_t>(y)], static_cast<std::size_t>(x)), want)
                    << "row provider " << x << ", " << y;
            }
        }
    }

    std::int32_t width;
    std::int32_t height;
    std::unique_ptr<Imaging::Image> image;
    std::unique_ptr<Imaging::ImageContext> access;
    std::vector<std::uint32_t> expected;
};

}  // namespace

// The directory holds blocks of 32 x 32 tiles (256 x 256 pixels of 32 bits): pixels on both
// sides of block borders, in the last partial block and in corners land where written.
TEST(TileDirectory, PixelsOnBothSidesOfBlockBordersLandWhereWritten)
{
    Page page(600, 530);
    ASSERT_TRUE(page.access);
    const struct {
        std::int32_t x, y;
    } points[] = {{0, 0},     {255, 0},   {256, 0},   {255, 255}, {256, 256}, {257, 255}, {511, 300},
                  {512, 300}, {599, 0},   {0, 529},   {599, 529}, {300, 511}, {300, 512}, {256, 529}};
    std::uint32_t value = 0x01020304;
    for (const auto& p : points) {
        page.put(p.x, p.y, value);
        value += 0x01010101;
    }
    page.expectAsWritten();
}

// Filled areas give thousands of tiles of one value: they are shared or, when they hold
// only the background, dropped, and everything still reads as written. Writes into a
// shared tile change that position only, and a writer whose remembered tile was shared or
// dropped meanwhile writes where it should.
TEST(TileDirectory, TilesOfOneValueAreSharedOrDroppedAndStillReadAsWritten)
{
    Page page(1024, 2048);  // 128 x 256 tiles
    ASSERT_TRUE(page.access);
    for (std::int32_t y = 0; y < 8; ++y) {
        for (std::int32_t x = 16; x < 24; ++x) {
            page.put(x, y, 0x00ABCDEF);  // one tile of one value, which the writer remembers
        }
    }
    for (std::int32_t y = 16; y < 2048; ++y) {
        page.fillRow(y, y < 1024 ? 0xFF0000FFu : 0u);  // red, then background written out
    }
    const std::size_t tilesWritten = 128 * 254;
    EXPECT_LT(page.image->tileCount(), tilesWritten / 3) << "filled tiles still hold memory of their own";
    page.expectAsWritten();

    page.put(17, 5, 0x00123456);     // the remembered tile, shared meanwhile
    page.put(700, 100, 0x00FEDCBA);  // into a tile that shares the red
    page.put(9, 300, 0x00777777);    // where background tiles were dropped
    page.expectAsWritten();
    for (std::int32_t y = 16; y < 40; ++y) {
        page.fillRow(y, 0x00FF00FFu);  // more tiles: their memory comes back from the free ones
    }
    page.put(18, 5, 0x00010203);
    page.expectAsWritten();
}

// A photograph has far more tiles of one value than there are shared tiles (256): the rest
// are packed, at an eighth of a tile each, instead of keeping a whole tile.
TEST(TileDirectory, SingleValuesBeyondTheSharedTilesArePacked)
{
    Page page(8 * 300, 24);  // tile rows of 300 tiles
    ASSERT_TRUE(page.access);
    const auto writeRows = [&](std::int32_t top, auto valueAt) {
        std::vector<std::uint32_t> row(static_cast<std::size_t>(page.width));
        for (std::int32_t y = top; y < top + 8; ++y) {
            for (std::int32_t x = 0; x < page.width; ++x) {
                row[static_cast<std::size_t>(x)] = valueAt(x, y);
            }
            page.access->putRow(y, 0, page.width, row.data());
            std::copy(row.begin(), row.end(), page.expected.begin() + static_cast<std::ptrdiff_t>(y) * page.width);
        }
    };
    // Packed tiles of four values whose memory is given back when they are written again,
    // so that the single values below reuse memory holding indices.
    writeRows(8, [](std::int32_t x, std::int32_t y) { return 0x00200000u + static_cast<std::uint32_t>((x + y) % 4); });
    for (std::int32_t x = 3; x < 8 * 20; x += 8) {
        page.put(x, 9, 0x00ABCDEFu);
    }
    // A tile row of 300 tiles, each of a value of its own.
    writeRows(0, [](std::int32_t x, std::int32_t) { return 0x00010000u + static_cast<std::uint32_t>(x / 8); });
    EXPECT_EQ(page.image->tileCount(), 20u) << "a tile of one value kept whole";
    // The 20 tiles written again, 256 shared tiles of 256 bytes, and 280 + 44 packed ones of
    // 4 values and 64 2-bit indices.
    EXPECT_EQ(page.image->tileMemoryBytes(), 20u * 256u + 256u * 256u + (280u + 44u) * (16u + 16u));
    page.expectAsWritten();
    // The same 300 values again: the first 256 find their shared tiles, the rest are packed.
    writeRows(16, [](std::int32_t x, std::int32_t) { return 0x00010000u + static_cast<std::uint32_t>(x / 8); });
    EXPECT_EQ(page.image->tileMemoryBytes(), 20u * 256u + 256u * 256u + (280u + 88u) * (16u + 16u));
    page.put(8 * 299 + 3, 2, 0x00ABCDEFu);  // into the last one, packed
    page.expectAsWritten();
}

// Only tiles of the image's own background are dropped; tiles of any other single value,
// zero included, are kept.
TEST(TileDirectory, OnlyTilesOfTheBackgroundAreDropped)
{
    constexpr std::int32_t width = 2048, height = 12288;  // 64 x 384 tiles of 32 x 32 bytes
    auto image = makeImage(PixelType::Bits8, width, height, 7);
    ASSERT_TRUE(image);
    auto access = image->createContext(1, 4);
    ASSERT_TRUE(access);
    for (std::int32_t y = 0; y < height; ++y) {
        const std::vector<std::uint8_t> row(width, y < 6144 ? 0 : 7);
        access->putRow(y, 0, width, row.data());
    }
    EXPECT_LT(image->tileCount(), 64u * 384u / 2);
    const auto rows = readAllRows(*image);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(height));
    for (std::int32_t y = 0; y < height; y += 31) {
        for (std::int32_t x = 0; x < width; x += 33) {
            const std::uint32_t want = y < 6144 ? 0 : 7;
            ASSERT_EQ(image->pixelAt(x, y), want) << x << ", " << y;
            ASSERT_EQ(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)], want) << x << ", " << y;
        }
    }
}

// Edges and enlarged images give tiles of two to sixteen values: they are kept packed, and
// read back, written into and read again as if they were whole; tiles of more values stay
// whole.
TEST(TileDirectory, TilesOfAFewValuesArePackedAndStillReadAsWritten)
{
    Page page(1024, 2048);
    ASSERT_TRUE(page.access);
    std::vector<std::uint32_t> row(1024);
    for (std::int32_t y = 0; y < 2048; ++y) {
        for (std::int32_t x = 0; x < 1024; ++x) {
            // At the top, bands of 3 x 5 pixels in four colours (at most four in a tile);
            // below, sixteen colours changing at every pixel (sixteen in a tile); in the
            // lower half, blocks of 3 x 2 in twelve (at most seven in a tile); the last
            // columns change at every pixel.
            const std::uint32_t colour =
                y < 512    ? 0x00102030u * static_cast<std::uint32_t>((x / 3 + y / 5) % 4 + 1)
                : y < 1024 ? 0x00030501u * static_cast<std::uint32_t>((x + y * 4) % 16 + 1)
                           : 0x01000307u * static_cast<std::uint32_t>((x / 3 + y / 2) % 12 + 1);
            row[static_cast<std::size_t>(x)] = x < 960 ? colour : static_cast<std::uint32_t>(x * 7 + y);
        }
        page.access->putRow(y, 0, 1024, row.data());
        std::copy(row.begin(), row.end(), page.expected.begin() + static_cast<std::ptrdiff_t>(y) * 1024);
    }
    EXPECT_LT(page.image->tileCount(), 128u * 256u / 3) << "tiles of a few values still hold a whole tile";
    EXPECT_LT(page.image->tileMemoryBytes(), 128u * 256u * 256u / 2);
    EXPECT_GT(page.image->tileMemoryBytes(), 128u * 256u * 32u) << "packed tiles count for their memory";
    page.expectAsWritten();
    page.put(100, 100, 0x00ABCDEFu);  // into tiles packed in each form
    page.put(100, 1500, 0x00ABCDEFu);
    page.put(100, 700, 0x00ABCDEFu);
    page.put(1000, 1000, 0x00FEDCBAu);  // into a whole one
    page.expectAsWritten();
}

// A writer going down the page row by row (an image, a fill) has each tile looked at as it
// writes the tile's last row, not a batch of thousands of tiles later; another writer that
// remembered such a tile writes where it should. Rows written upward are left for the batch:
// packing a tile whose other rows are still to come would only unpack it again.
TEST(TileDirectory, TilesFinishedByAWriterGoingDownArePackedAtOnce)
{
    const auto fourColours = [](std::int32_t x, std::int32_t y) {
        return 0x00102030u * static_cast<std::uint32_t>((x / 3 + y / 5) % 4 + 1);
    };
    const auto writeRow = [&](Page& page, std::int32_t y) {
        std::vector<std::uint32_t> row(static_cast<std::size_t>(page.width));
        for (std::int32_t x = 0; x < page.width; ++x) {
            row[static_cast<std::size_t>(x)] = fourColours(x, y);
        }
        page.access->putRow(y, 0, page.width, row.data());
        std::copy(row.begin(), row.end(), page.expected.begin() + static_cast<std::ptrdiff_t>(y) * page.width);
    };

    Page down(64, 16);  // 8 x 2 tiles
    ASSERT_TRUE(down.access);
    auto other = down.image->createContext(1, 4);
    ASSERT_TRUE(other);
    other->put32(3, 3, 0x00ABCDEFu);  // remembers tile (0, 0)
    for (std::int32_t y = 0; y < 7; ++y) {
        writeRow(down, y);
    }
    EXPECT_EQ(down.image->tileCount(), 8u) << "tiles still being written were packed";
    writeRow(down, 7);
    EXPECT_EQ(down.image->tileCount(), 0u) << "finished tiles still hold a whole tile";
    EXPECT_EQ(down.image->tileMemoryBytes(), 8u * 32u);
    other->put32(4, 4, 0x00FEDCBAu);  // into the tile it remembered, packed meanwhile
    down.expected[4 * 64 + 4] = 0x00FEDCBAu;
    down.expectAsWritten();

    Page up(64, 16);
    ASSERT_TRUE(up.access);
    for (std::int32_t y = 15; y >= 0; --y) {
        writeRow(up, y);
    }
    EXPECT_EQ(up.image->tileCount(), 16u);
    up.expectAsWritten();

    // A fill going down in two spans a row: the tiles of both spans are finished.
    Page spans(64, 8);
    ASSERT_TRUE(spans.access);
    for (std::int32_t y = 0; y < 8; ++y) {
        std::vector<std::uint32_t> row(64);
        for (std::int32_t x = 0; x < 64; ++x) {
            row[static_cast<std::size_t>(x)] = fourColours(x, y);
        }
        spans.access->putRow(y, 0, 24, row.data());
        spans.access->putRow(y, 24, 40, row.data() + 24);
        std::copy(row.begin(), row.end(), spans.expected.begin() + static_cast<std::ptrdiff_t>(y) * 64);
    }
    EXPECT_EQ(spans.image->tileCount(), 0u) << "the second span's tiles were not packed";
    spans.expectAsWritten();
}

// Packed tiles read back row by row as written, whatever their rows repeat: a row of the
// first value after a mixed one, rows alternating, repeats after a change, in each packed
// form (up to four values, up to eight, up to sixteen). Each letter is a colour.
TEST(TileDirectory, PackedTilesReadBackAsWrittenWhateverTheirRowsRepeat)
{
    const struct {
        const char* name;
        const char* rows[8];
    } cases[] = {
        {"uniform row after a mixed one", {"aaaabbbb", "aaaaaaaa", "aaaaaaaa", "bbbbaaaa", "aaaaaaaa", "abababab", "abababab", "aaaaaaaa"}},
        {"alternating rows", {"abcdabcd", "dcbadcba", "abcdabcd", "dcbadcba", "abcdabcd", "dcbadcba", "abcdabcd", "dcbadcba"}},
        {"eight values", {"abcdefgh", "abcdefgh", "hgfedcba", "aaaaaaaa", "abcdefgh", "abcdefgh", "aaaaaaaa", "bbbbbbbb"}},
        {"sixteen values", {"abcdefgh", "ijklmnop", "ijklmnop", "aaaaaaaa", "abcdefgh", "abcdefgh", "pppppppp", "aaaaaaaa"}},
    };
    for (const bool vector : {true, false}) {
        Imaging::testing::useVectorUnpacking(vector);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (vector ? ", vector unpacking" : ", plain unpacking"));
            Page page(8, 8);
            ASSERT_TRUE(page.access);
            for (std::int32_t y = 0; y < 8; ++y) {
                std::vector<std::uint32_t> row(8);
                for (std::int32_t x = 0; x < 8; ++x) {
                    row[static_cast<std::size_t>(x)] = 0x00010203u * static_cast<std::uint32_t>(c.rows[y][x] - 'a' + 1);
                }
                page.access->putRow(y, 0, 8, row.data());
                std::copy(row.begin(), row.end(), page.expected.begin() + y * 8);
            }
            EXPECT_EQ(page.image->tileCount(), 0u) << "the tile was not packed";
            page.expectAsWritten();
        }
    }
    Imaging::testing::useVectorUnpacking(true);
}

// A page taking many chunks of tile memory, drawn twice with a clear between: every tile
// holds too many values to pack, and one row of each is never written, so memory that was
// not zero-filled or handed out twice would show.
TEST(TileDirectory, ManyChunksOfFreshTilesReadAsWritten)
{
    Page page(4096, 3072);  // 512 x 384 tiles of 256 bytes: 48 MiB
    ASSERT_TRUE(page.access);
    std::vector<std::uint32_t> row(4096);
    for (std::uint32_t pass = 1; pass <= 2; ++pass) {
        for (std::int32_t y = 0; y < 3072; ++y) {
            // The first row of a tile is the one at the start of a memory page.
            if (y % 8 == (pass == 1 ? 0 : 5)) {
                continue;
            }
            for (std::int32_t x = 0; x < 4096; ++x) {
                row[static_cast<std::size_t>(x)] = pass << 24 | static_cast<std::uint32_t>(y * 4096 + x);
            }
            page.access->putRow(y, 0, 4096, row.data());
            std::copy(row.begin(), row.end(), page.expected.begin() + static_cast<std::ptrdiff_t>(y) * 4096);
        }
        EXPECT_EQ(page.image->tileCount(), 512u * 384u);
        page.expectAsWritten();
        page.image->clear();
        std::fill(page.expected.begin(), page.expected.end(), 0u);
    }
}

// A clear forgets every tile, shared ones included.
TEST(TileDirectory, ClearForgetsSharedTiles)
{
    Page page(1024, 256);
    ASSERT_TRUE(page.access);
    for (std::int32_t y = 0; y < 256; ++y) {
        page.fillRow(y, 0x00C8C8C8u);
    }
    page.image->clear();
    std::fill(page.expected.begin(), page.expected.end(), 0u);
    EXPECT_EQ(page.image->tileCount(), 0u);
    page.put(1000, 200, 5);
    page.expectAsWritten();
}

// The view of a row shows the tiles where they lie, marks rows without any tile blank, and
// sees tiles made between two reads.
TEST(RowView, ShowsTilesWhereTheyLieAndBlankRows)
{
    Page page(20, 24);  // tiles of 8: three columns, the last of 4 pixels
    ASSERT_TRUE(page.access);
    page.put(9, 1, 0x00112233);
    auto rows = page.image->createRowProvider();
    ASSERT_TRUE(rows);
    Imaging::RowView view;

    ASSERT_TRUE(rows->nextRowView(view));  // row 0: its tile row holds one tile
    EXPECT_FALSE(view.blank);
    EXPECT_EQ(view.tileCount, 3);
    EXPECT_EQ(view.tileEdge, 8);
    EXPECT_EQ(view.width, 20);
    EXPECT_EQ(view.tiles[0], nullptr);
    ASSERT_NE(view.tiles[1], nullptr);
    EXPECT_EQ(view.tiles[2], nullptr);
    ASSERT_EQ(view.runCount, 3);  // none, one, none
    EXPECT_EQ(std::vector<std::int32_t>(view.runs, view.runs + 3), (std::vector<std::int32_t>{1, 1, 1}));
    ASSERT_TRUE(rows->nextRowView(view));  // row 1
    std::uint32_t word;
    std::memcpy(&word, view.tiles[1] + view.offset + 4, sizeof word);
    EXPECT_EQ(word, 0x00112233u);

    page.put(2, 2, 0x00998877);            // a tile made in the tile row being read
    ASSERT_TRUE(rows->nextRowView(view));  // row 2
    ASSERT_NE(view.tiles[0], nullptr);
    std::memcpy(&word, view.tiles[0] + view.offset + 2 * 4, sizeof word);
    EXPECT_EQ(word, 0x00998877u);
    ASSERT_EQ(view.runCount, 3);  // an empty run without tiles first
    EXPECT_EQ(std::vector<std::int32_t>(view.runs, view.runs + 3), (std::vector<std::int32_t>{0, 2, 1}));
    for (std::int32_t y = 3; y < 8; ++y) {
        ASSERT_TRUE(rows->nextRowView(view));
    }
    ASSERT_TRUE(rows->nextRowView(view));  // row 8: nothing in its tile row
    EXPECT_TRUE(view.blank);
    EXPECT_EQ(view.runCount, 0);
    EXPECT_EQ(view.background, 0u);
    page.put(19, 9, 0x00445566);           // a tile made between two reads
    ASSERT_TRUE(rows->nextRowView(view));  // row 9
    ASSERT_FALSE(view.blank);
    ASSERT_NE(view.tiles[2], nullptr);
    std::memcpy(&word, view.tiles[2] + view.offset + 3 * 4, sizeof word);
    EXPECT_EQ(word, 0x00445566u);

    while (rows->rowsLeft() > 0) {
        ASSERT_TRUE(rows->nextRowView(view));
    }
    EXPECT_FALSE(rows->nextRowView(view));
}
