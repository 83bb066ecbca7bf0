#include <gtest/gtest.h>

#include "platform/host/ht_draw.h"
#include "platform/host/tests/host_balance.h"

namespace {

class Clip_Region_Test : public Host_Balance {};

struct Inside_Case {
    float x, y;
    bool inside;
};

// A U shape: the square (0, 0)-(10, 10) without the notch (4, 5)-(6, 10).
const std::vector<HT_Contour_Set_Data::Point> U_SHAPE{{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 5}, {4, 5}, {4, 10}, {0, 10}};

TEST_F(Clip_Region_Test, PointInsideFollowsTheEvenOddRule)
{
    const HT_Contour_Set_Data region(U_SHAPE);
    const Inside_Case cases[] = {
        {2, 2, true},      {8, 8, true},      {5, 7, false},  // in the notch
        {5, 3, true},      {-1, 5, false},    {11, 5, false},   {5, -0.5f, false},
        {0, 5, true},      // on the left edge
        {10, 5, false},    // on the right edge
        {4, 7, false},     // on the notch's left side, which is a right edge of the shape
        {6, 7, true},      // on the notch's right side, a left edge of the shape
        {2.5f, 9.99f, true},
    };
    for (const Inside_Case& c : cases) {
        EXPECT_EQ(region.point_inside(c.x, c.y, 123.0f), c.inside) << c.x << ", " << c.y;
    }
}

TEST_F(Clip_Region_Test, SelfOverlappingContourIsHollowWhereItOverlaps)
{
    // Two squares traced as one contour: where they overlap the even-odd rule makes a hole.
    const HT_Contour_Set_Data region({{0, 0}, {6, 0}, {6, 6}, {3, 6}, {3, 3}, {9, 3}, {9, 9}, {0, 9}});
    EXPECT_TRUE(region.point_inside(1, 1, 0));
    EXPECT_FALSE(region.point_inside(4.5f, 4.5f, 0));
    EXPECT_TRUE(region.point_inside(7, 7, 0));
}

TEST_F(Clip_Region_Test, ContourOfFewerThanThreePointsHasNoInside)
{
    EXPECT_FALSE(HT_Contour_Set_Data().point_inside(0, 0, 0));
    EXPECT_FALSE(HT_Contour_Set_Data({{0, 0}, {5, 5}}).point_inside(2, 2, 0));
}

TEST_F(Clip_Region_Test, RenditionHoldsItsClipRegionByReference)
{
    auto* region = new HT_Contour_Set_Data(U_SHAPE, 7, 9);
    ASSERT_NE(region, nullptr);
    {
        HT_Rendition rendition;
        rendition.set_clip_region(region);
        EXPECT_EQ(SPMP()->reference_count(region), 1);
        HT_Rendition copy(rendition);
        EXPECT_EQ(SPMP()->reference_count(region), 2);
        EXPECT_EQ(copy.clip_region()->first_value(), 7);
        EXPECT_EQ(copy.clip_region()->second_value(), 9);
    }
    // The last rendition deleted the region.
}

}  // namespace
