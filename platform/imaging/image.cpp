#include "platform/imaging/image.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "platform/imaging/image_context.h"
#include "platform/imaging/imaging_test_controls.h"
#include "platform/imaging/row_provider.h"

namespace Imaging {

namespace {

// How wide rows go through the band writer, and from how many pixels on a row is wide:
// narrower rows (lines, small images) gain less than gathering them costs.
testing::Bands g_bands = testing::Bands::Thread;
std::int64_t g_bandPixels = 4096;

// log2 of the tile edge in pixels for a tile size value. 1-bit and 8-bit tiles hold about
// 2^(2v) bytes; 32-bit tiles are kept to an eighth of that, because a page of thin lines
// pays for the whole tile under every inked pixel: at value 5 an 8-pixel tile keeps a page
// of 0.14 mm lines under a tenth of the full page's memory, where a 16-pixel one does not.
std::int32_t edgeShiftFor(PixelType type, std::int32_t tileSizeValue)
{
    switch (type) {
    case PixelType::Bits1: return tileSizeValue + 1;
    case PixelType::Bits8: return tileSizeValue;
    case PixelType::Bits32: return tileSizeValue - 2;
    }
    return 0;
}

// log2 of the bytes one tile row of 2^edgeShift pixels takes.
std::int32_t rowShiftFor(PixelType type, std::int32_t edgeShift)
{
    switch (type) {
    case PixelType::Bits1: return edgeShift - 3;
    case PixelType::Bits8: return edgeShift;
    case PixelType::Bits32: return edgeShift + 2;
    }
    return 0;
}

// Bytes of an image row of `width` pixels, or -1 when that does not fit in 32 bits.
std::int64_t rowBytesFor(PixelType type, std::int32_t width)
{
    const std::int64_t bytes = (static_cast<std::int64_t>(width) * bitsOf(type) + 7) / 8;
    return bytes <= std::numeric_limits<std::int32_t>::max() ? bytes : -1;
}

// Beyond this many tiles the directory alone would take gigabytes: no page is that large.
constexpr std::int64_t kMaxTilePositions = std::int64_t{1} << 30;

template <typename T>
void removeFrom(std::vector<T*>& list, T* item)
{
    const auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) {
        list.erase(it);
    }
}

}  // namespace

namespace testing {
void useBands(Bands bands, std::int32_t fromPixels)
{
    g_bands = bands;
    g_bandPixels = fromPixels > 0 ? fromPixels : 1;
}
}  // namespace testing

std::unique_ptr<Image> Image::create(Size size, const DataModel& model, const ImagePixel& zeroPixel,
                                     std::int32_t tileSizeValue)
{
    std::unique_ptr<Image> image(new (std::nothrow) Image());
    if (!image || !image->setUp(size, model, zeroPixel, tileSizeValue)) {
        return nullptr;
    }
    return image;
}

bool Image::setUp(Size size, const DataModel& model, const ImagePixel& zeroPixel, std::int32_t tileSizeValue)
{
    m_bandsWanted = g_bands;
    m_bandPixels = g_bandPixels;
    if (!model.isValid() || zeroPixel.pixelType() != model.pixelType()) {
        return false;
    }
    if (tileSizeValue < kMinTileSizeValue || tileSizeValue > kMaxTileSizeValue) {
        return false;
    }
    if (size.width <= 0 || size.height <= 0) {
        return false;
    }
    const PixelType type = model.pixelType();
    const std::int64_t rowBytes = rowBytesFor(type, size.width);
    if (rowBytes < 0) {
        return false;
    }
    m_model = model.clone();
    if (!m_model) {
        return false;
    }
    m_size = size;
    m_zeroPixel = zeroPixel;
    m_fillValue = zeroPixel;
    m_background = zeroPixel.value();
    m_tileSizeValue = tileSizeValue;
    m_edgeShift = edgeShiftFor(type, tileSizeValue);
    m_rowShift = rowShiftFor(type, m_edgeShift);
    m_rowBytes = static_cast<std::int32_t>(rowBytes);
    const std::int64_t edge = tileEdge();
    const std::int64_t columns = (std::int64_t{size.width} + edge - 1) >> m_edgeShift;
    const std::int64_t rows = (std::int64_t{size.height} + edge - 1) >> m_edgeShift;
    if (columns * rows > kMaxTilePositions) {
        return false;
    }
    if (!m_tiles.reset(static_cast<std::int32_t>(columns), static_cast<std::int32_t>(rows),
                       static_cast<std::size_t>(edge) << m_rowShift)) {
        return false;
    }
    m_tiles.setBackgroundWord(backgroundWord());
    return true;
}

Image::~Image()
{
    m_bands.reset();  // the bands handed over are written; rows gathered are of no use now
    for (ImageContext* context : m_contexts) {
        context->detach();
    }
    for (RowProvider* provider : m_providers) {
        provider->detach();
    }
}

bool Image::setFillValue(const ImagePixel& value)
{
    if (value.pixelType() != pixelType()) {
        return false;
    }
    m_fillValue = value;
    return true;
}

void Image::clear()
{
    catchUp();
    for (ImageContext* context : m_contexts) {
        context->forgetTile();
    }
    m_tiles.freeAll();
    m_background = m_fillValue.value();
    m_tiles.setBackgroundWord(backgroundWord());
    m_valid = true;
}

std::unique_ptr<ImageContext> Image::createContext(std::int32_t accessMode, std::int32_t hint)
{
    std::unique_ptr<ImageContext> context(
        new (std::nothrow) ImageContext(this, pixelType(), m_edgeShift, m_rowShift, accessMode, hint));
    if (!context || !attach(context.get())) {
        return nullptr;
    }
    return context;
}

std::unique_ptr<RowProvider> Image::createRowProvider()
{
    std::unique_ptr<RowProvider> provider(new (std::nothrow) RowProvider(this));
    if (!provider || !provider->setUp() || !attach(provider.get())) {
        return nullptr;
    }
    return provider;
}

bool Image::isValid() const
{
    catchUp();
    return m_valid;
}

std::size_t Image::tileCount() const
{
    catchUp();
    return m_tiles.tileCount();
}

std::size_t Image::tileMemoryBytes() const
{
    catchUp();
    return m_tiles.tileMemoryBytes();
}

std::uint32_t Image::pixelAt(std::int32_t x, std::int32_t y) const
{
    catchUp();
    if (x < 0 || y < 0 || x >= m_size.width || y >= m_size.height) {
        return 0;
    }
    const std::int32_t column = x >> m_edgeShift;
    const std::int32_t row = y >> m_edgeShift;
    if (!m_tiles.hasTile(column, row)) {
        return m_background;
    }
    const std::uint32_t dx = static_cast<std::uint32_t>(x) & ((1u << m_edgeShift) - 1);
    const std::uint32_t dy = static_cast<std::uint32_t>(y) & ((1u << m_edgeShift) - 1);
    const std::size_t rowStart = static_cast<std::size_t>(dy) << m_rowShift;
    // The byte that holds the pixel, read through the 32-bit word around it.
    const auto byteAt = [&](std::size_t offset) {
        const std::uint32_t word = m_tiles.word(column, row, offset & ~std::size_t{3});
        std::uint8_t bytes[sizeof word];
        std::memcpy(bytes, &word, sizeof word);
        return bytes[offset & 3];
    };
    switch (pixelType()) {
    case PixelType::Bits1: return (byteAt(rowStart + (dx >> 3)) >> (7 - (dx & 7))) & 1u;
    case PixelType::Bits8: return byteAt(rowStart + dx);
    case PixelType::Bits32: return m_tiles.word(column, row, rowStart + (dx << 2));
    }
    return 0;
}

std::uint8_t* Image::tileOfItsOwn(std::int32_t column, std::int32_t row)
{
    const std::uint64_t compactions = m_tiles.compactions();
    std::uint8_t* tile = newTile(column, row);
    if (m_tiles.compactions() != compactions) {
        // Tiles the writers may hold were dropped or shared: they look them up again.
        letWritersGo();
    }
    return tile;
}

std::uint8_t* Image::newTile(std::int32_t column, std::int32_t row)
{
    bool fresh = false;
    std::uint8_t* tile = m_tiles.allocate(column, row, fresh);
    if (tile == nullptr) {
        m_valid = false;
        return nullptr;
    }
    if (fresh) {
        fillWithBackground(tile);
    }
    return tile;
}

void Image::letWritersGo()
{
    for (ImageContext* context : m_contexts) {
        context->forgetTile();
    }
}

void Image::settleTile(std::int32_t column, std::int32_t row)
{
    const std::uint8_t* tile = m_tiles.ownTile(column, row);
    if (tile == nullptr || !m_tiles.settle(column, row)) {
        return;
    }
    for (ImageContext* context : m_contexts) {
        if (context->m_tile == tile) {
            context->forgetTile();
        }
    }
}

std::uint32_t Image::backgroundWord() const
{
    switch (pixelType()) {
    case PixelType::Bits1: return m_background != 0 ? 0xFFFFFFFFu : 0u;
    case PixelType::Bits8: return (m_background & 0xFFu) * 0x01010101u;
    case PixelType::Bits32: return m_background;
    }
    return 0;
}

void Image::fillWithBackground(std::uint8_t* tile) const
{
    if (m_background == 0) {
        return;  // new tiles come zero-filled
    }
    const std::size_t bytes = m_tiles.tileBytes();
    switch (pixelType()) {
    case PixelType::Bits1:
        std::memset(tile, 0xFF, bytes);
        break;
    case PixelType::Bits8:
        std::memset(tile, static_cast<int>(m_background), bytes);
        break;
    case PixelType::Bits32:
        for (std::size_t offset = 0; offset < bytes; offset += sizeof m_background) {
            std::memcpy(tile + offset, &m_background, sizeof m_background);
        }
        break;
    }
}

bool Image::attach(ImageContext* context)
{
    try {
        m_contexts.push_back(context);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void Image::detach(ImageContext* context)
{
    if (m_bands) {
        m_bands->forget(context);
    }
    removeFrom(m_contexts, context);
}

bool Image::attach(RowProvider* provider)
{
    try {
        m_providers.push_back(provider);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void Image::detach(RowProvider* provider)
{
    removeFrom(m_providers, provider);
}

}  // namespace Imaging
