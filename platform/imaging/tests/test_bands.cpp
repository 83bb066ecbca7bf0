// Wide rows written going down are gathered in bands and written a tile at a time, on a
// thread of their own or by the caller. Whatever a writer does meanwhile, the image must read
// as if every row had been written when it was given: each case here is played on an image
// with bands and on one without, and every read is compared.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "image_test_support.h"
#include "platform/imaging/imaging_test_controls.h"

namespace {

using imaging_test::readAllRows;
using Imaging::PixelType;
using Imaging::testing::Bands;

constexpr std::int32_t kWidth = 203;   // neither 8- nor 32-pixel tiles fill the last column
constexpr std::int32_t kHeight = 101;  // nor the last tile row
constexpr std::int32_t kWide = 16;     // rows of 16 pixels and more go through bands here

// An image and its writer, with or without bands.
struct Side {
    std::unique_ptr<Imaging::Image> image;
    std::unique_ptr<Imaging::ImageContext> writer;
};

// The same steps on both images; what each read sees is kept to be compared.
class Twins {
public:
    Twins(PixelType type, Bands bands, std::int32_t tileSizeValue, std::uint32_t zero = 0) : m_type(type)
    {
        const auto make = [&] {
            const Imaging::DataModel model(3, type, imaging_test::bitsFor(type));
            Imaging::ImagePixel zeroPixel(type);
            zeroPixel.setValue(zero);
            return Imaging::Image::create(Imaging::Size{kWidth, kHeight}, model, zeroPixel, tileSizeValue);
        };
        Imaging::testing::useBands(bands, kWide);
        m_banded.image = make();
        Imaging::testing::useBands(Bands::Off, kWide);
        m_direct.image = make();
        Imaging::testing::useBands(Bands::Thread, 4096);
        for (Side* side : {&m_banded, &m_direct}) {
            side->writer = side->image->createContext(1, 4);
        }
    }

    PixelType type() const { return m_type; }

    void both(const std::function<void(Side&)>& step)
    {
        step(m_banded);
        step(m_direct);
    }

    // A row of pixels [column, column + count): `seed` picks the values, `values` how many
    // different ones there are (few, as in an enlarged image, or many).
    void putRow(std::int32_t row, std::int32_t column, std::int32_t count, std::uint32_t seed, std::uint32_t values = 3)
    {
        std::vector<std::uint32_t> words(static_cast<std::size_t>(count));
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            // Runs of 5 alike, so that tiles hold one, two or more values.
            const std::uint32_t v = (seed * 2654435761u + static_cast<std::uint32_t>((column + i) / 5) * 7919u) % values;
            words[static_cast<std::size_t>(i)] = 0x00102030u + v * 0x00010101u + seed;
            bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v * 7 + seed);
        }
        const void* data = m_type == PixelType::Bits32 ? static_cast<const void*>(words.data()) : bytes.data();
        both([&](Side& side) { side.writer->putRow(row, column, count, data); });
    }

    // An enlarged image: rows [top, bottom) over [column, column + count), each source row
    // repeated `repeat` times.
    void image(std::int32_t top, std::int32_t bottom, std::int32_t column, std::int32_t count, std::int32_t repeat,
               std::uint32_t values = 3)
    {
        for (std::int32_t row = top; row < bottom; ++row) {
            putRow(row, column, count, static_cast<std::uint32_t>(row / repeat) + 1, values);
        }
    }

    // A row of one value but for its last pixel.
    void putRowEndingIn(std::int32_t row, std::uint32_t last)
    {
        std::vector<std::uint32_t> words(kWidth, 0x00203040u);
        std::vector<std::uint8_t> bytes(kWidth, 0x20);
        words.back() = last;
        bytes.back() = static_cast<std::uint8_t>(last);
        const void* data = m_type == PixelType::Bits32 ? static_cast<const void*>(words.data()) : bytes.data();
        both([&](Side& side) { side.writer->putRow(row, 0, kWidth, data); });
    }

    void put(std::int32_t x, std::int32_t y, std::uint32_t value)
    {
        both([&](Side& side) {
            if (m_type == PixelType::Bits32) {
                side.writer->put32(x, y, value);
            } else {
                side.writer->put8(x, y, static_cast<std::uint8_t>(value));
            }
        });
    }

    // Reads a pixel on both images; they must agree.
    void expectPixel(std::int32_t x, std::int32_t y, const std::string& when)
    {
        EXPECT_EQ(m_banded.image->pixelAt(x, y), m_direct.image->pixelAt(x, y)) << when << " at " << x << "," << y;
    }

    void expectSameImages(const std::string& when)
    {
        // Rows first: the row provider must see the rows given before it on its own.
        const auto banded = readAllRows(*m_banded.image);
        const auto direct = readAllRows(*m_direct.image);
        EXPECT_EQ(m_banded.image->isValid(), m_direct.image->isValid()) << when;
        ASSERT_EQ(banded.size(), direct.size()) << when;
        for (std::size_t row = 0; row < banded.size(); ++row) {
            ASSERT_EQ(banded[row], direct[row]) << when << ": row " << row;
        }
    }

    Side& banded() { return m_banded; }

private:
    PixelType m_type;
    Side m_banded;
    Side m_direct;
};

struct BandCase {
    PixelType type;
    Bands bands;
    std::int32_t tileSizeValue;  // 5: tiles of 8 x 8 pixels of 32 bits, of 32 x 32 of 8 bits
};

class BandedImage : public ::testing::TestWithParam<BandCase> {
protected:
    void TearDown() override { Imaging::testing::useBands(Bands::Thread, 4096); }
    std::int32_t edge() const
    {
        const std::int32_t shift = GetParam().type == PixelType::Bits32 ? GetParam().tileSizeValue - 2 : GetParam().tileSizeValue;
        return std::int32_t{1} << shift;
    }
    Twins twins(std::uint32_t zero = 0) const { return Twins(GetParam().type, GetParam().bands, GetParam().tileSizeValue, zero); }
};

TEST_P(BandedImage, AnEnlargedImageReadsAsWrittenRowByRow)
{
    Twins twins = this->twins();
    // From the top, from a row inside a tile row, and over part of the width; a source row
    // lasts 3 rows, and 3 or 40 different values.
    twins.image(0, kHeight, 0, kWidth, 3);
    twins.expectSameImages("whole page");
    twins.image(0, kHeight, 0, kWidth, edge());
    twins.expectSameImages("a source row a tile row: few values a tile");
    twins.image(5, 90, 3, 190, 7, 40);
    twins.expectSameImages("over it, many values");
    twins.image(edge(), edge() * 3, 11, 150, 1, 2);
    twins.expectSameImages("every row its own");
    for (std::int32_t row = 0; row < edge(); ++row) {
        twins.putRowEndingIn(row, static_cast<std::uint32_t>(row % 3));
    }
    twins.expectSameImages("rows differing in their last pixel only");
}

TEST_P(BandedImage, RowsOverEarlierDrawingKeepWhatTheyDoNotCover)
{
    Twins twins = this->twins(0x00FFFFFFu);
    // Tiles of their own, a shared tile (one value) and packed tiles under the image.
    for (std::int32_t y = 0; y < kHeight; y += 3) {
        twins.put((y * 7) % kWidth, y, 0x00112233u);
    }
    twins.image(0, edge(), 0, kWidth, edge());    // one value a row: shared tiles
    twins.image(edge(), edge() * 2, 0, kWidth, 2);  // packed tiles
    twins.image(0, kHeight, 5, 101, 4);           // the image over all of it
    twins.expectSameImages("image over drawing");
}

TEST_P(BandedImage, AWriteOrAReadInTheMiddleOfABandSeesTheRowsBeforeIt)
{
    const std::int32_t e = edge();
    Twins twins = this->twins();
    twins.image(0, e / 2, 0, kWidth, 2);
    twins.put(41, 1, 0x00ABCDEFu);  // into a row already given
    twins.image(e / 2, e, 0, kWidth, 2);
    twins.expectSameImages("the band finished after a write");
    twins.image(0, e / 2, 0, kWidth, 3);
    twins.expectPixel(40, e / 2 - 1, "a read after half a band");
    twins.image(e / 2, e, 0, kWidth, 3);
    twins.expectSameImages("the band finished after a read");

    twins.image(e, e + 3, 0, kWidth, 2);
    twins.expectSameImages("a row provider after three rows");
    twins.image(e + 3, 2 * e, 0, kWidth, 2);
    twins.image(2 * e, 2 * e + 2, 0, kWidth, 1);
    twins.put(2, 2 * e + 7, 0x00010203u);  // into a row not given yet
    twins.image(2 * e + 2, 3 * e, 0, kWidth, 1);
    twins.expectSameImages("a write below the rows given");

    // A writer that wrote into a tile before a band covered it writes there again after it.
    twins.put(20, 3 * e + 1, 0x00050607u);
    twins.image(3 * e, 4 * e, 0, kWidth, e);
    twins.put(21, 3 * e + 1, 0x00080808u);
    twins.expectSameImages("a tile written before and after a band");
}

TEST_P(BandedImage, RowsThatLeaveTheBandAreWrittenAsTheyCome)
{
    const std::int32_t e = edge();
    Twins twins = this->twins();
    twins.image(0, 3, 0, kWidth, 1);
    twins.image(4, 6, 0, kWidth, 1);  // a row skipped
    twins.image(e, e + 2, 0, kWidth, 1);
    twins.image(e + 2, e + 4, 1, kWidth - 1, 1);  // other columns
    twins.image(2 * e, 2 * e + 2, 0, kWidth, 1);
    twins.image(2 * e + 1, 3 * e, 0, kWidth, 1);  // a row again
    twins.image(3 * e + 2, 4 * e, 0, kWidth, 1);  // from inside a tile row
    twins.image(kHeight - 2, kHeight, 0, kWidth, 1);  // the last, short tile row
    twins.expectSameImages("rows out of band");
}

TEST_P(BandedImage, TwoWritersAndAWriterGoneMidBand)
{
    const std::int32_t e = edge();
    Twins twins = this->twins();
    std::vector<std::unique_ptr<Imaging::ImageContext>> others;
    twins.both([&](Side& side) { others.push_back(side.image->createContext(1, 4)); });
    twins.image(0, e / 2, 0, kWidth, 2);
    // The second writer's row lands between the first one's.
    const std::vector<std::uint32_t> words(kWidth, 0x00445566u);
    const std::vector<std::uint8_t> bytes(kWidth, 0x44);
    const void* data = GetParam().type == PixelType::Bits32 ? static_cast<const void*>(words.data()) : bytes.data();
    for (auto& other : others) {
        other->putRow(e / 2, 0, kWidth, data);
        other->put32(3, 1, 0x00778899u);
        other->put8(3, 1, 0x77);
    }
    twins.image(e / 2 + 1, e, 0, kWidth, 2);
    twins.expectSameImages("two writers");

    twins.image(e, e + 3, 0, kWidth, 1);
    twins.both([](Side& side) { side.writer.reset(); });
    twins.expectSameImages("the writer gone after three rows of a band");
}

TEST_P(BandedImage, ClearingInTheMiddleOfABandForgetsItsRows)
{
    const std::int32_t e = edge();
    Twins twins = this->twins();
    twins.image(0, e + 3, 0, kWidth, 2);
    twins.both([](Side& side) {
        Imaging::ImagePixel fill(side.image->pixelType());
        fill.setValue(9);
        side.image->setFillValue(fill);
        side.image->clear();
    });
    twins.image(e + 3, 2 * e, 0, kWidth, 2);
    twins.expectSameImages("cleared mid-band");
}

TEST_P(BandedImage, ManyStepsAtRandomReadTheSame)
{
    const std::int32_t e = edge();
    Twins twins = this->twins();
    std::mt19937 random(12345);
    const auto pick = [&](std::int32_t below) { return static_cast<std::int32_t>(random() % static_cast<unsigned>(below)); };
    for (int step = 0; step < 150; ++step) {
        switch (pick(6)) {
        case 0:
        case 1: {
            // Going down from a tile row's start or from anywhere, over some columns.
            const std::int32_t top = pick(2) == 0 ? pick(kHeight / e) * e : pick(kHeight);
            const std::int32_t column = pick(20) - 4;
            twins.image(top, std::min(kHeight, top + 1 + pick(3 * e)), column, kWidth - pick(30) - column, 1 + pick(9),
                        1 + static_cast<std::uint32_t>(pick(30)));
            break;
        }
        case 2: twins.put(pick(kWidth), pick(kHeight), static_cast<std::uint32_t>(random())); break;
        case 3: twins.expectPixel(pick(kWidth), pick(kHeight), "step " + std::to_string(step)); break;
        case 4: twins.putRow(pick(kHeight), pick(kWidth), 1 + pick(kWidth), static_cast<std::uint32_t>(step)); break;
        case 5:
            if (pick(8) == 0) {
                twins.expectSameImages("step " + std::to_string(step));
            }
            break;
        }
    }
    twins.expectSameImages("at the end");
}

TEST_P(BandedImage, AnImageGoneWithBandsUnwrittenFreesThem)
{
    const std::int32_t e = edge();
    Twins twins = this->twins();
    twins.image(0, 4 * e + 2, 0, kWidth, 1, 30);
    twins.both([](Side& side) { side.image.reset(); });
    // The writer outlives its image: its writes are dropped.
    twins.image(4 * e + 2, 5 * e, 0, kWidth, 1);
}

TEST_P(BandedImage, ATileWithoutMemoryMarksTheImageInvalid)
{
    Imaging::testing::useBands(GetParam().bands, kWide);
    const Imaging::DataModel model(3, GetParam().type, imaging_test::bitsFor(GetParam().type));
    const Imaging::ImagePixel zero(GetParam().type);
    auto image = Imaging::Image::create(Imaging::Size{kWidth, kHeight}, model, zero, GetParam().tileSizeValue);
    Imaging::testing::useBands(Bands::Thread, 4096);
    auto writer = image->createContext(1, 4);
    // Every pixel its own value: no tile packs, each needs memory of its own.
    std::vector<std::uint32_t> words(kWidth);
    std::vector<std::uint8_t> bytes(kWidth);
    Imaging::testing::failTileAllocationAfter(3);
    for (std::int32_t row = 0; row < edge(); ++row) {
        for (std::int32_t i = 0; i < kWidth; ++i) {
            words[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(row * kWidth + i);
            bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((row * 37 + i * 11) % 253);
        }
        const void* data = GetParam().type == PixelType::Bits32 ? static_cast<const void*>(words.data()) : bytes.data();
        writer->putRow(row, 0, kWidth, data);
    }
    EXPECT_FALSE(image->isValid());
    // The tiles that had memory hold their pixels.
    EXPECT_EQ(image->pixelAt(1, 1), GetParam().type == PixelType::Bits32 ? std::uint32_t{kWidth + 1} : 48u);
    Imaging::testing::failTileAllocationAfter(0);
    image->clear();
    EXPECT_TRUE(image->isValid());
}

INSTANTIATE_TEST_SUITE_P(Bands, BandedImage,
                         ::testing::Values(BandCase{PixelType::Bits32, Bands::Thread, 5},
                                           BandCase{PixelType::Bits32, Bands::Here, 5},
                                           BandCase{PixelType::Bits8, Bands::Thread, 5},
                                           BandCase{PixelType::Bits8, Bands::Here, 5},
                                           // Tile rows of two and of four stretches of 32 bytes.
                                           BandCase{PixelType::Bits32, Bands::Thread, 6},
                                           BandCase{PixelType::Bits8, Bands::Thread, 6}),
                         [](const ::testing::TestParamInfo<BandCase>& info) {
                             return std::string(info.param.type == PixelType::Bits32 ? "Rgb" : "Index") +
                                    (info.param.bands == Bands::Thread ? "OnAThread" : "ByTheCaller") +
                                    std::to_string(info.param.tileSizeValue);
                         });

}  // namespace
