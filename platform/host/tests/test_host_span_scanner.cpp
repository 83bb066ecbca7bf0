/*
 * Checks a span scanner that turns polygons into horizontal runs of lattice points inside an
 * inclusive window. Each polygon owns its left and top edges but not its right and bottom ones, so
 * shapes that share edges leave no gap and paint no point twice. A Coverage tally records every
 * emitted point over any number of scans. scan_polygon builds a fresh scanner for one polygon and
 * feeds each span to the tally, and scan_strip splits a triangle strip into consecutive triangles.
 * The tests compare the tally's size and largest count against fixed totals, against the scan of a
 * whole polygon, or against a clip region's own point test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <vector>

#include "platform/host/ht_span_scanner.h"
#include "platform/host/tests/host_balance.h"

namespace {

using ht_fill::Point;
using ht_fill::Span;
using ht_fill::Span_Scanner;
using ht_fill::Window;

// Adds nothing to Host_Balance; every test here runs under that fixture's setup and teardown.
class Span_Scanner_Test : public Host_Balance {};

// Both ends of each window range are included: the 0..32767 window below yields 32768 rows.
const Window WINDOW_100{0, 0, 100, 100};

// How often each lattice point was emitted, over any number of scans.
struct Coverage {
    // Keyed by (x, y); the map's size is the number of distinct points painted, and any count
    // above 1 marks a point painted twice.
    std::map<std::pair<std::int64_t, std::int64_t>, int> paints;
    std::int64_t spans = 0;

    // Walks left..right inclusive, so a span whose right lies below its left still counts as a
    // span but adds no point.
    void add(const Span& span)
    {
        ++spans;
        for (std::int64_t x = span.left; x <= span.right; ++x) {
            ++paints[{x, span.y}];
        }
    }
    int at(std::int64_t x, std::int64_t y) const
    {
        auto found = paints.find({x, y});
        return found == paints.end() ? 0 : found->second;
    }
    // Returns 0 when nothing was painted, so most() == 1 means at least one point was painted and
    // none twice.
    int most() const
    {
        int most = 0;
        for (const auto& [point, count] : paints) {
            most = std::max(most, count);
        }
        return most;
    }
};

// The polygon is taken by value so callers can pass a braced list. A new scanner per call keeps
// separate polygons from being united, unlike UnitedPolygonsAreEmittedOncePerPoint. A null clip
// means no clipping.
void scan_polygon(Coverage& coverage, std::vector<Point> polygon, const Window& window = WINDOW_100,
                  const HT_Contour_Set_Data* clip = nullptr)
{
    Span_Scanner scanner;
    scanner.add_polygon(polygon.data(), polygon.size());
    scanner.scan(window, clip, [&](const Span& span) { coverage.add(span); });
}

// The triangles of a strip, each scanned on its own as the standard polytriangle does.
void scan_strip(Coverage& coverage, const std::vector<Point>& strip, const Window& window = WINDOW_100)
{
    // Written as t + 2 < size so a strip of fewer than three points gives no triangle instead of
    // wrapping the unsigned subtraction; n points give n - 2 triangles, for example 6 points give
    // triangles starting at 0, 1, 2 and 3.
    for (std::size_t t = 0; t + 2 < strip.size(); ++t) {
        scan_polygon(coverage, {strip[t], strip[t + 1], strip[t + 2]}, window);
    }
}

TEST_F(Span_Scanner_Test, RectangleOwnsItsLeftAndTopEdgesOnly)
{
    Coverage coverage;
    scan_polygon(coverage, {{10, 20}, {15, 20}, {15, 30}, {10, 30}});
    // Columns 10..14 (the right edge x = 15 is not owned), scanlines 21..30 (the bottom
    // edge y = 20 is not owned; device y grows upward, so y = 30 is the top edge).
    EXPECT_EQ(coverage.paints.size(), 5u * 10u);
    // The top-left corner (10, 30) and the lowest owned point of the last owned column (14, 21)
    // are each painted once.
    EXPECT_EQ(coverage.at(10, 30), 1);
    EXPECT_EQ(coverage.at(14, 21), 1);
    EXPECT_EQ(coverage.at(15, 25), 0);
    EXPECT_EQ(coverage.at(12, 20), 0);
    // One span for each owned scanline 21..30.
    EXPECT_EQ(coverage.spans, 10);
}

struct Strip_Case {
    const char* name;
    std::vector<Point> strip;
    // Zero means the total is not checked; the case is then checked only for double painting.
    std::size_t points;  // lattice points the strip owns altogether
};

TEST_F(Span_Scanner_Test, TrianglesSharingEdgesLeaveNoGapAndPaintNothingTwice)
{
    const Strip_Case cases[] = {
        // A zig-zag strip tiling the rectangle (0, 0)-(15, 10): 15 x 10 points.
        {"zig-zag", {{0, 0}, {0, 10}, {7, 0}, {7, 10}, {15, 0}, {15, 10}}, 150},
        // Skewed and uneven triangles between two slanted rails.
        {"slanted", {{0, 0}, {3, 40}, {9, 2}, {11, 43}, {20, 5}, {27, 47}, {33, 9}}, 0},
        // A fan-like strip whose triangles alternate orientation, with a sliver among them.
        {"sliver", {{50, 50}, {90, 51}, {50, 52}, {90, 53}, {51, 90}}, 0},
    };
    for (const Strip_Case& c : cases) {
        Coverage coverage;
        scan_strip(coverage, c.strip);
        // A count above 1 anywhere means two triangles both claimed a shared edge point.
        EXPECT_EQ(coverage.most(), 1) << c.name;
        // Only the zig-zag case has a known total: 15 columns by 10 scanlines gives 150, so a gap
        // along a shared edge would show as fewer points.
        if (c.points != 0) {
            EXPECT_EQ(coverage.paints.size(), c.points) << c.name;
        }
    }
}

TEST_F(Span_Scanner_Test, FanOfRandomConvexPolygonCoversItExactlyOnce)
{
    // A fixed seed makes every round reproducible.
    std::mt19937 random(4850);
    for (int round = 0; round < 20; ++round) {
        // A convex polygon: points on an ellipse at sorted random angles.
        std::uniform_real_distribution<double> angle(0.0, 6.283185307179586);
        std::vector<double> angles(9);
        for (double& a : angles) {
            a = angle(random);
        }
        // Sorting puts the vertices in order around the ellipse's centre (50, 50), so they trace
        // its outline instead of crossing it.
        std::sort(angles.begin(), angles.end());
        std::vector<Point> polygon;
        for (double a : angles) {
            // Radii 45 and 30 keep every vertex inside 5..95, well within the window; the cast
            // truncates toward zero.
            polygon.push_back(Point{50 + static_cast<std::int64_t>(45 * std::cos(a)),
                                    50 + static_cast<std::int64_t>(30 * std::sin(a))});
        }
        Coverage whole;
        scan_polygon(whole, polygon);
        Coverage fan;
        // A fan from vertex 0: triangles (0, i, i + 1) for i = 1..7 cover the 9-vertex polygon.
        for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
            scan_polygon(fan, {polygon[0], polygon[i], polygon[i + 1]});
        }
        EXPECT_EQ(fan.most(), 1) << "round " << round;
        // Map equality compares both the point set and every count, so the fan may neither lose
        // nor add a point relative to the whole polygon.
        EXPECT_EQ(fan.paints, whole.paints) << "round " << round;
    }
}

TEST_F(Span_Scanner_Test, ShapesWithoutAreaOwnNoPoint)
{
    const std::vector<std::vector<Point>> shapes = {
        {{5, 5}, {5, 5}, {5, 5}},       // a point
        {{0, 0}, {20, 10}, {40, 20}},   // collinear
        {{3, 7}, {60, 7}, {30, 7}},     // horizontal
        {{9, 1}, {9, 80}, {9, 40}},     // vertical
        {{1, 1}, {2, 2}},               // too few points
    };
    for (const auto& shape : shapes) {
        Coverage coverage;
        scan_polygon(coverage, shape);
        // The message names the shape by its size and first vertex, because the shapes have no
        // names.
        EXPECT_TRUE(coverage.paints.empty()) << shape.size() << " points from " << shape[0].x << ", " << shape[0].y;
    }
}

TEST_F(Span_Scanner_Test, HugeCoordinatesAreLimitedToTheWindowWithoutWalkingEmptyRows)
{
    // Coordinate differences reach 4e9, beyond 32-bit range, so the test needs the scanner's
    // 64-bit coordinates.
    const std::int64_t far = 2'000'000'000;
    Span_Scanner scanner;
    const std::vector<Point> triangle{{-far, -far}, {far, -far}, {0, far}};
    scanner.add_polygon(triangle.data(), triangle.size());
    const Window window{0, 0, 32767, 32767};

    std::int64_t spans = 0, points = 0;
    bool outside = false;
    // Scanning must skip the rows outside the window instead of walking about 4e9 scanlines; the
    // two-second bound catches a row-by-row walk.
    const auto start = std::chrono::steady_clock::now();
    scanner.scan(window, nullptr, [&](const Span& span) {
        ++spans;
        points += span.right - span.left + 1;
        // The flag is OR-ed across spans, so a single stray span fails the test.
        outside |= span.left < 0 || span.right > 32767 || span.y < 0 || span.y > 32767;
    });
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(outside);
    EXPECT_EQ(spans, 32768);               // one span per window row
    // 32768 * 32768 = 1,073,741,824 points, computed in long long so the product does not overflow
    // int.
    EXPECT_EQ(points, 32768LL * 32768LL);  // the window lies wholly inside
    EXPECT_LT(elapsed, std::chrono::seconds(2));

    // A shape entirely outside the window emits nothing.
    Coverage coverage;
    // The first triangle lies far left of the window and the second far above it; neither may emit
    // a span.
    scan_polygon(coverage, {{-far, 5}, {-far + 10, 5}, {-far, 50}});
    scan_polygon(coverage, {{10, far - 10}, {20, far - 10}, {10, far}});
    EXPECT_TRUE(coverage.paints.empty());
}

TEST_F(Span_Scanner_Test, EmptyWindowEmitsNothing)
{
    Coverage coverage;
    // Each window has one pair of bounds reversed by one (0 and -1, then 10 and 9), so it holds no
    // point.
    scan_polygon(coverage, {{0, 0}, {50, 0}, {0, 50}}, Window{0, 0, -1, 100});
    scan_polygon(coverage, {{0, 0}, {50, 0}, {0, 50}}, Window{0, 10, 100, 9});
    EXPECT_TRUE(coverage.paints.empty());
}

TEST_F(Span_Scanner_Test, ClipRegionKeepsExactlyThePointsItCallsInside)
{
    // A concave clip region with vertices off the lattice, and triangles crossing it.
    const HT_Contour_Set_Data clip({{10.5f, 10.25f}, {80.f, 12.7f}, {45.5f, 40.f}, {85.3f, 88.8f}, {12.f, 70.5f}});
    const std::vector<std::vector<Point>> triangles = {
        {{0, 0}, {100, 0}, {50, 100}},
        {{30, 20}, {95, 60}, {20, 95}},
        {{40, 30}, {50, 30}, {45, 50}},
    };
    for (const auto& triangle : triangles) {
        Coverage clipped;
        scan_polygon(clipped, triangle, WINDOW_100, &clip);
        Coverage unclipped;
        scan_polygon(unclipped, triangle);
        std::size_t expected = 0;
        for (const auto& [point, count] : unclipped.paints) {
            // The expected result for each point comes from the clip region's own point test,
            // applied to every point the unclipped scan emits.
            const bool kept = clip.point_inside(static_cast<float>(point.first), static_cast<float>(point.second), 0);
            expected += kept;
            EXPECT_EQ(clipped.at(point.first, point.second), kept ? 1 : 0) << point.first << ", " << point.second;
        }
        // Together with the per-point checks, equal sizes prove the clipped scan emitted nothing
        // outside the unclipped set.
        EXPECT_EQ(clipped.paints.size(), expected);
    }
}

TEST_F(Span_Scanner_Test, UnitedPolygonsAreEmittedOncePerPoint)
{
    Span_Scanner scanner;
    // a owns columns 0..29 and scanlines 1..30, 900 points. b owns columns 20..49 on scanlines
    // 11..20; its columns 20..29 fall inside a, leaving 20 x 10 = 200 new points, 1100 in all.
    const std::vector<Point> a{{0, 0}, {30, 0}, {30, 30}, {0, 30}};
    const std::vector<Point> b{{20, 10}, {50, 10}, {50, 20}, {20, 20}};
    scanner.add_polygon(a.data(), a.size());
    scanner.add_polygon(b.data(), b.size());
    Coverage coverage;
    scanner.scan(WINDOW_100, nullptr, [&](const Span& span) { coverage.add(span); });
    EXPECT_EQ(coverage.most(), 1);
    EXPECT_EQ(coverage.paints.size(), 30u * 30u + 20u * 10u);
}

}  // namespace
