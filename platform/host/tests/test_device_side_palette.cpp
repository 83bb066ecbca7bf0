/*
 * Tests the host palette of 256 RGBA entries. Unwritten entries read opaque black, indexes outside
 * 0..255 are refused, and copies share one entry block until one of them writes, at which point
 * the writer gets a block of its own. A colour cube fills a run of entries from a chosen first
 * entry with red varying slowest. install refuses any cube whose levels, first entry, size or
 * gamma do not fit, and it leaves the palette unchanged. Allocation failures and a control that
 * forces install to fail are armed through ht_test, and these must also leave the palette as it
 * was.
 */
#include "platform/host/ht_palette.h"

#include <gtest/gtest.h>

#include "platform/host/tests/host_balance.h"

namespace {
class Palette_Test : public Host_Balance {};

// The value any entry reads before it is written; alpha is 255.
constexpr HT_RGBA opaque_black{0, 0, 0, 255};

// Uses the same number of levels for red, green and blue, so 6 levels give 6 * 6 * 6 = 216
// entries.
HT_Color_Cube cube_of(int levels, int first_entry, float gamma = 1.0f) {
    return HT_Color_Cube(HT_Int_RGB{levels, levels, levels}, gamma, first_entry);
}

TEST_F(Palette_Test, UnwrittenPaletteReadsOpaqueBlackAndHoldsNothing) {
    HT_Palette palette;
    // A fresh palette shares no block (count 0), yet it reads opaque black inside 0..255. A read
    // outside that range gives an all-zero RGBA.
    EXPECT_EQ(palette.share_count(), 0);
    EXPECT_EQ(palette.entry(0), opaque_black);
    EXPECT_EQ(palette.entry(255), opaque_black);
    EXPECT_EQ(palette.entry(-1), HT_RGBA{});
    EXPECT_EQ(palette.entry(256), HT_RGBA{});
}

TEST_F(Palette_Test, EntriesOutsideThePaletteAreRefused) {
    HT_Palette palette;
    for (int index : {-1, 256, 100000}) {
        EXPECT_EQ(palette.entry_helper(index), nullptr) << index;
        EXPECT_FALSE(palette.set_entry(index, HT_RGBA{1, 2, 3, 4})) << index;
    }
    EXPECT_EQ(palette.share_count(), 0);
}

TEST_F(Palette_Test, CopiesShareEntriesUntilOneIsWritten) {
    HT_Palette original;
    ASSERT_TRUE(original.set_entry(0, HT_RGBA{10, 20, 30, 255}));
    // One block exists now, and a plain copy must not allocate another.
    long live_with_one_block = ht_test::live_object_count();
    {
        HT_Palette copy = original;
        EXPECT_EQ(original.share_count(), 2);
        EXPECT_EQ(ht_test::live_object_count(), live_with_one_block);

        ASSERT_NE(copy.entry_helper(0), nullptr);
        *copy.entry_helper(0) = HT_RGBA{1, 1, 1, 255};
        EXPECT_EQ(original.share_count(), 1);
        EXPECT_EQ(copy.share_count(), 1);
        EXPECT_EQ(original.entry(0), (HT_RGBA{10, 20, 30, 255}));
        EXPECT_EQ(copy.entry(0), (HT_RGBA{1, 1, 1, 255}));
        EXPECT_EQ(copy.entry(5), opaque_black) << "the copy keeps the other entries";

        HT_Palette assigned;
        assigned = copy;
        const HT_Palette& same = assigned;
        assigned = same;  // self-assignment keeps the shares
        // After the assignment, copy and assigned share one block, so the count is 2.
        EXPECT_EQ(copy.share_count(), 2);
    }
    // Leaving the scope frees the copy's block and drops assigned, which brings the live count
    // back to the single block.
    EXPECT_EQ(ht_test::live_object_count(), live_with_one_block);
    EXPECT_EQ(original.share_count(), 1);
}

TEST_F(Palette_Test, FailedAllocationLeavesThePaletteAsItWas) {
    HT_Palette original;
    ASSERT_TRUE(original.set_entry(3, HT_RGBA{3, 3, 3, 255}));
    HT_Palette copy = original;
    // The next allocation fails, so the write that would detach copy fails too. copy stays shared
    // with original and keeps its old entry 3.
    ht_test::arm_allocation_failure(1);
    EXPECT_FALSE(copy.set_entry(3, HT_RGBA{9, 9, 9, 255}));
    EXPECT_EQ(copy.share_count(), 2);
    EXPECT_EQ(copy.entry(3), (HT_RGBA{3, 3, 3, 255}));

    HT_Palette empty;
    ht_test::arm_allocation_failure(1);
    // An empty palette needs a block for its first install; when that allocation fails, the
    // palette still shares nothing.
    EXPECT_FALSE(empty.install(cube_of(6, 1)));
    EXPECT_EQ(empty.share_count(), 0);
}

TEST_F(Palette_Test, SixLevelCubeFillsEntriesOneTo216RedSlowest) {
    HT_Palette palette;
    ASSERT_TRUE(palette.set_entry(0, HT_RGBA{7, 8, 9, 255}));
    ASSERT_TRUE(palette.set_entry(217, HT_RGBA{1, 2, 3, 255}));
    ASSERT_TRUE(palette.install(cube_of(6, 1)));

    EXPECT_EQ(palette.entry(0), (HT_RGBA{7, 8, 9, 255})) << "entry before the cube untouched";
    EXPECT_EQ(palette.entry(217), (HT_RGBA{1, 2, 3, 255})) << "entry after the cube untouched";
    struct Case {
        int entry;
        HT_RGBA color;
    };
    // Entry = first + r*36 + g*6 + b, and each level k reads 51*k at gamma 1. For example, entry 1
    // + 2*36 + 3*6 + 4 = 95 has levels 2, 3 and 4, which read 102, 153 and 204.
    constexpr Case cases[] = {
        {1, {0, 0, 0, 255}},        {2, {0, 0, 51, 255}},       {6, {0, 0, 255, 255}},
        {7, {0, 51, 0, 255}},       {37, {51, 0, 0, 255}},      {181, {255, 0, 0, 255}},
        {216, {255, 255, 255, 255}}, {1 + 2 * 36 + 3 * 6 + 4, {102, 153, 204, 255}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(palette.entry(c.entry), c.color) << "entry " << c.entry;
}

TEST_F(Palette_Test, InstallRefusesCubesThatDoNotFitAndChangesNothing) {
    struct Case {
        const char* what;
        HT_Color_Cube cube;
    };
    // Each cube is tried on a palette where entry 200 is written, so a refusal must keep both a
    // written and an unwritten entry. First entry 41 plus 216 entries would end at 256, and 256^3
    // levels far exceed 256 entries.
    const Case cases[] = {
        {"no levels", HT_Color_Cube(HT_Int_RGB{0, 6, 6}, 1.0f, 1)},
        {"negative level", HT_Color_Cube(HT_Int_RGB{6, -6, 6}, 1.0f, 1)},
        {"negative first entry", cube_of(6, -1)},
        {"216 entries after entry 40", cube_of(6, 41)},
        {"first entry past the palette", cube_of(1, 256)},
        {"more entries than the palette", cube_of(7, 0)},
        {"levels whose product overflows", HT_Color_Cube(HT_Int_RGB{256, 256, 256}, 1.0f, 0)},
        {"gamma zero", cube_of(6, 1, 0.0f)},
    };
    for (const Case& c : cases) {
        HT_Palette palette;
        ASSERT_TRUE(palette.set_entry(200, HT_RGBA{5, 6, 7, 8}));
        EXPECT_FALSE(palette.install(c.cube)) << c.what;
        EXPECT_EQ(palette.entry(200), (HT_RGBA{5, 6, 7, 8})) << c.what;
        EXPECT_EQ(palette.entry(255), opaque_black) << c.what;
    }
    HT_Palette full;
    // One level at entry 255 fills only that entry, and 4 * 8 * 8 = 256 from entry 0 fills the
    // whole palette.
    EXPECT_TRUE(full.install(cube_of(1, 255))) << "a cube ending at entry 255 fits";
    EXPECT_TRUE(full.install(HT_Color_Cube(HT_Int_RGB{4, 8, 8}, 1.0f, 0))) << "256 entries fit";
}

TEST_F(Palette_Test, ValidateTellsWhetherTheCubeAsNowSetFitsAPalette) {
    // Made with two levels, set to six afterwards, as the swatch palette does: 216 entries.
    HT_Color_Cube cube(HT_Int_RGB{2, 2, 2}, 1.0f, 0);
    // validate judges the levels as they are set now, not the ones given at construction.
    cube.set_levels(HT_Int_RGB{6, 6, 6});
    EXPECT_TRUE(cube.validate());
    EXPECT_EQ(cube.entry_count(), 216);
    // 7^3 = 343 entries is too many, 0 is no level, and 1 * 1 * 257 = 257 is one past the palette.
    for (HT_Int_RGB levels : {HT_Int_RGB{7, 7, 7}, HT_Int_RGB{0, 6, 6}, HT_Int_RGB{1, 1, 257}}) {
        cube.set_levels(levels);
        EXPECT_FALSE(cube.validate()) << levels.r << " " << levels.g << " " << levels.b;
    }
    cube.set_levels(HT_Int_RGB{6, 6, 6});
    cube.set_gamma(0.0f);
    EXPECT_FALSE(cube.validate());
}

TEST_F(Palette_Test, InstallFailsWhileTheTestControlIsArmed) {
    HT_Palette palette;
    ht_test::fail_palette_install(true);
    EXPECT_FALSE(palette.install(cube_of(6, 1)));
    EXPECT_EQ(palette.entry(1), opaque_black);
    ht_test::fail_palette_install(false);
    EXPECT_TRUE(palette.install(cube_of(6, 1)));
}
}  // namespace
