/*
 * Tests how Drawing_Renderer turns drawing elements into device actions, through a
 * Recording_Device that keeps each triangle strip, dot, image row call and clear it receives.
 * Lines become strips as wide as their weight, polygons are triangulated, and geometry is cut to
 * the 1000 by 800 dot window; helpers check the result geometrically by asking whether the
 * received triangles cover a point and by summing their areas. Further cases cover disabled and
 * standard device actions, group clip regions, fitting to the sheet, very large images,
 * interruption and progress reports.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "host/drawing_renderer.h"
#include "host/tests/recording_device.h"

namespace {

// 254 dpi: ten dots to the millimetre; the window is 100 x 80 mm.
constexpr double DPI = 254.0;
constexpr std::int32_t WINDOW_WIDTH = 1000, WINDOW_HEIGHT = 800;

// Both resolutions are DPI, and 100 by 80 mm at 10 dots per millimetre is exactly the 1000 by 800
// dot window.
Page_Geometry test_page() { return Page_Geometry{DPI, DPI, 100.0, 80.0, WINDOW_WIDTH, WINDOW_HEIGHT}; }

// The drawing has the page's size, so unscaled a point at (x, y) mm lands on dot (10x, 10y).
Drawing drawing_of(std::vector<Drawing_Element> elements) {
    Drawing drawing;
    drawing.width_mm = 100.0;
    drawing.height_mm = 80.0;
    drawing.content.elements = std::move(elements);
    return drawing;
}

// Twice the signed area of triangle o, a, p: its sign tells which side of the line from o through
// a the point lies on, zero on the line. For o (0,0), a (10,0), p (0,5) it is 10 * 5 - 0 = 50.
double cross(const HT_DCI_Point& o, const HT_DCI_Point& a, double x, double y) {
    return double(a.x - o.x) * (y - o.y) - double(a.y - o.y) * (x - o.x);
}

// Inside when the point is on the same side of all three edges; both orientations count, and a
// point on an edge counts as inside.
bool in_triangle(const HT_DCI_Point& a, const HT_DCI_Point& b, const HT_DCI_Point& c, double x, double y) {
    const double d1 = cross(a, b, x, y), d2 = cross(b, c, x, y), d3 = cross(c, a, x, y);
    return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
}

// Whether the triangles the device received cover the point (in dots).
bool covered(const Recording_Device& device, double x, double y) {
    // Each run of three consecutive strip points is one triangle, so n points give n - 2
    // triangles.
    for (const auto& strip : device.strips)
        for (std::size_t t = 0; t + 2 < strip.points.size(); ++t)
            if (in_triangle(strip.points[t], strip.points[t + 1], strip.points[t + 2], x, y))
                return true;
    return false;
}

// Overlapping triangles are counted twice, so a sum equal to the shape's exact area shows no
// overlap.
double covered_area(const Recording_Device& device) {
    double area = 0.0;
    for (const auto& strip : device.strips)
        for (std::size_t t = 0; t + 2 < strip.points.size(); ++t)
            area += std::abs(cross(strip.points[t], strip.points[t + 1], strip.points[t + 2].x, strip.points[t + 2].y)) / 2;
    return area;
}

struct Renderer_Test : ::testing::Test {
    std::unique_ptr<Recording_Device> device = std::make_unique<Recording_Device>(1, WINDOW_WIDTH, WINDOW_HEIGHT);

    bool render(const Drawing& drawing) { return Drawing_Renderer(*device, test_page()).render(drawing); }
};

TEST_F(Renderer_Test, ALineBecomesAStripOfItsWeightWithTheDevicesWeightValue) {
    Drawing_Polyline line{{{10, 10}, {20, 10}}, false, 1.0, Drawing_Color{255, 0, 0, {}}};
    ASSERT_TRUE(render(drawing_of({line})));
    EXPECT_EQ(device->clears, 1);
    ASSERT_EQ(device->strips.size(), 1u);
    const auto& strip = device->strips[0];
    ASSERT_EQ(strip.points.size(), 4u);
    // The 1 mm line from (10, 10) to (20, 10) mm spans x 100 to 200 dots and reaches 5 dots either
    // side of y 100; the points alternate between the two sides.
    const std::int32_t expected[4][2] = {{100, 105}, {100, 95}, {200, 105}, {200, 95}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(strip.points[i].x, expected[i][0]) << i;
        EXPECT_EQ(strip.points[i].y, expected[i][1]) << i;
    }
    // The device turns the weight into trunc(dpi * 0.1 * w) dots: the line's ten.
    EXPECT_EQ(static_cast<int>(DPI * 0.1f * strip.weight), 10);
    EXPECT_EQ(strip.color, 0xFFFF0000u);
    EXPECT_EQ(strip.palette_index, 2);  // the palette's pure red
    EXPECT_EQ(strip.clip, nullptr);
}

TEST_F(Renderer_Test, JoinsOfAPolylineLeaveNoGapAndSharpTurnsNoSpike) {
    // A right angle (mitred) and a hairpin (bevelled).
    Drawing_Polyline line{{{10, 10}, {50, 10}, {50, 50}, {10, 48}}, false, 2.0, Drawing_Color{}};
    render(drawing_of({line}));
    // A 2 mm weight is 20 dots, 10 each side of the centre line: (509, 91) lies in the mitred
    // outer corner of the right angle, (300, 490) on the last segment from (500, 500) to (100,
    // 480).
    for (auto [x, y] : {std::pair{300.0, 100.0}, {500.0, 100.0}, {509.0, 91.0}, {500.0, 300.0}, {500.0, 500.0},
                        {509.0, 509.0}, {300.0, 490.0}})
        EXPECT_TRUE(covered(*device, x, y)) << x << "," << y;
    // Outside the line: beyond the butt ends, and past the mitre limit of the hairpin.
    for (auto [x, y] : {std::pair{95.0, 100.0}, {300.0, 115.0}, {530.0, 530.0}, {300.0, 300.0}})
        EXPECT_FALSE(covered(*device, x, y)) << x << "," << y;
}

TEST_F(Renderer_Test, AClosedPolylineJoinsItsLastPointToItsFirst) {
    Drawing_Polyline square{{{10, 10}, {30, 10}, {30, 30}, {10, 30}}, true, 1.0, Drawing_Color{}};
    render(drawing_of({square}));
    for (auto [x, y] : {std::pair{100.0, 200.0}, {96.0, 96.0}, {200.0, 300.0}, {300.0, 200.0}})
        EXPECT_TRUE(covered(*device, x, y)) << x << "," << y;
    EXPECT_FALSE(covered(*device, 200.0, 200.0));
    // The band between the outer square 95 to 305 and the inner square 105 to 295 covers 210² -
    // 190² = 8000 dots², the same as 4 * 200 * 10.
    EXPECT_NEAR(covered_area(*device), 4 * 200 * 10, 1e-6);  // no overlap at the corners
}

TEST_F(Renderer_Test, FilledPolygonsOfEitherOrientationAreTriangulatedExactly) {
    // A concave L shape, counter-clockwise and clockwise.
    const std::vector<Drawing_Point> l_shape{{10, 10}, {50, 10}, {50, 20}, {20, 20}, {20, 60}, {10, 60}};
    for (bool reversed : {false, true}) {
        device = std::make_unique<Recording_Device>(1, WINDOW_WIDTH, WINDOW_HEIGHT);
        std::vector<Drawing_Point> outline = l_shape;
        if (reversed)
            std::reverse(outline.begin(), outline.end());
        render(drawing_of({Drawing_Polygon{outline, Drawing_Color{0, 0, 255, {}}}}));
        // Six vertices give four triangles, each sent as its own strip of three points; a fresh
        // device per pass keeps earlier strips out of the count.
        EXPECT_EQ(device->strips.size(), 4u);
        // The arms are 400 by 100 and 100 by 400 dots; (150, 500) lies in the upright arm.
        EXPECT_NEAR(covered_area(*device), 400.0 * 100 + 100.0 * 400, 1e-6);
        EXPECT_TRUE(covered(*device, 150, 500));
        EXPECT_FALSE(covered(*device, 350, 350));  // the notch of the L
        for (const auto& strip : device->strips) {
            ASSERT_EQ(strip.points.size(), 3u);
            EXPECT_EQ(static_cast<int>(DPI * 0.1f * strip.weight), 0);  // hairline: the device makes it one dot
        }
    }
}

TEST_F(Renderer_Test, GeometryIsCutToTheWindow) {
    // The polygon cut to the window is 1000 by 400 dots and the 1 mm line at 70 mm 1000 by 10, as
    // the area check adds up.
    Drawing_Polygon big{{{-50, -50}, {150, -50}, {150, 40}, {-50, 40}}, Drawing_Color{}};
    Drawing_Polyline line{{{-20, 70}, {200, 70}}, false, 1.0, Drawing_Color{}};
    render(drawing_of({big, line}));
    for (const auto& strip : device->strips)
        for (const HT_DCI_Point& point : strip.points) {
            EXPECT_GE(point.x, 0);
            EXPECT_LE(point.x, WINDOW_WIDTH);
            EXPECT_GE(point.y, 0);
            EXPECT_LE(point.y, WINDOW_HEIGHT);
        }
    EXPECT_NEAR(covered_area(*device), 1000.0 * 400 + 1000.0 * 10, 1e-6);
}

TEST_F(Renderer_Test, DotsGoToTheDotActionInsideTheWindowOnly) {
    // In dots the points are (10, 20), (999.6, 800), (-2, 50) and (1200, 50); the second rounds to
    // the corner (1000, 800) and is kept, the last two fall outside and are dropped.
    Drawing_Dots dots{{{1, 2}, {99.96, 80}, {-0.2, 5}, {120, 5}}, Drawing_Color{0, 255, 0, 7}};
    render(drawing_of({dots}));
    ASSERT_EQ(device->dots.size(), 2u);
    EXPECT_EQ(device->dots[0].point.x, 10);
    EXPECT_EQ(device->dots[0].point.y, 20);
    EXPECT_EQ(device->dots[1].point.x, 1000);
    EXPECT_EQ(device->dots[1].point.y, 800);
    EXPECT_EQ(device->dots[0].palette_index, 7);  // an index given in the drawing is kept
    EXPECT_EQ(device->dots[0].color, 0xFF00FF00u);
}

TEST_F(Renderer_Test, DisabledActionsAreSkippedAndStandardOnesDrawnByTheHost) {
    Drawing_Polygon square{{{10, 10}, {12, 10}, {12, 12}, {10, 12}}, Drawing_Color{}};
    device->disable(ACTION_DRAW_DCI_POLYTRIANGLE);
    device->disable(ACTION_CLEAR_DRAWING_BUFFER);
    render(drawing_of({square}));
    EXPECT_TRUE(device->strips.empty());
    EXPECT_EQ(device->clears, 0);

    // The host's standard polytriangle fills through the device's own image rows.
    device->make_standard(ACTION_DRAW_DCI_POLYTRIANGLE);
    render(drawing_of({square}));
    EXPECT_TRUE(device->strips.empty());
    ASSERT_FALSE(device->images.empty());
    std::int64_t pixels = 0;
    for (const auto& call : device->images) {
        EXPECT_EQ(call.action, ACTION_DRAW_RGB32_IMAGE);
        EXPECT_GE(call.first.x, 100);
        EXPECT_LE(call.second.x, 120);
        // Each call covers the span from first to second inclusive, so the square of 20 dots a
        // side may take 20 or 21 dots each way depending on its edges.
        pixels += (std::abs(call.second.x - call.first.x) + 1) * (std::abs(call.second.y - call.first.y) + 1);
    }
    EXPECT_GE(pixels, 20 * 20);
    EXPECT_LE(pixels, 21 * 21);
}

TEST_F(Renderer_Test, AClippedGroupGivesItsRenditionsTheClipRegionInDots) {
    Drawing_Group group;
    group.clip = {{10, 10}, {40, 10}, {40, 40}};
    group.elements.push_back(Drawing_Polyline{{{0, 20}, {60, 20}}, false, 0.5, Drawing_Color{}});
    Drawing_Polyline outside{{{0, 70}, {60, 70}}, false, 0.5, Drawing_Color{}};
    render(drawing_of({group, outside}));
    ASSERT_EQ(device->strips.size(), 2u);
    // The clip's first value is its point count, 3 for this triangle; the line outside the group
    // gets no clip.
    ASSERT_EQ(device->strips[0].clip_first_value, 3);  // image row sources read the count from it
    EXPECT_EQ(device->strips[1].clip, nullptr);
}

TEST_F(Renderer_Test, ScaleToSheetFitsTheDrawingUniformlyAndCentresIt) {
    Drawing drawing = drawing_of({Drawing_Dots{{{0, 0}, {50, 20}}, Drawing_Color{}}});
    drawing.width_mm = 50;
    drawing.height_mm = 20;
    drawing.scale_to_sheet = true;  // scale 2 (the width decides), 20 mm left above and below
    render(drawing);
    ASSERT_EQ(device->dots.size(), 2u);
    // The width decides because 100 / 50 = 2 is less than 80 / 20 = 4; 20 mm doubled is 40 mm,
    // leaving 40 mm of which 20 go above, so y starts at 200 dots and (50, 20) lands on (1000,
    // 600).
    EXPECT_EQ(device->dots[0].point.x, 0);
    EXPECT_EQ(device->dots[0].point.y, 200);
    EXPECT_EQ(device->dots[1].point.x, 1000);
    EXPECT_EQ(device->dots[1].point.y, 600);
}

TEST_F(Renderer_Test, AnImageReachingFarBeyondTheWindowOnBothSidesCoversTheWindow) {
    auto pixels = std::make_shared<Rgba_Image>();
    pixels->width = pixels->height = 2;
    pixels->pixels.assign(2 * 2 * 4, 0);
    Drawing_Image image;
    image.image = pixels;
    image.position = {-4e8, -4e8};  // both corners lie beyond the coordinates the device can take
    image.width_mm = image.height_mm = 8e8;
    // In dots the image spans -4e9 to 4e9, beyond 32-bit coordinates, yet each row call must run
    // from 0 to 1000 and the rows, counted inclusively, must come to 801 for y 0 to 800.
    render(drawing_of({image}));
    ASSERT_FALSE(device->images.empty());
    std::int64_t rows = 0;
    for (const auto& call : device->images) {
        EXPECT_EQ(call.first.x, 0);
        EXPECT_EQ(call.second.x, WINDOW_WIDTH);
        rows += std::abs(call.second.y - call.first.y) + 1;
    }
    EXPECT_EQ(rows, WINDOW_HEIGHT + 1);
}

TEST_F(Renderer_Test, AnInterruptionStopsTheDrawing) {
    int asked = 0;
    // The callback answers false on its first call and true from then on, so one dot is drawn
    // before the renderer stops and render returns false.
    Drawing_Renderer renderer(*device, test_page(), [&asked] { return ++asked > 1; });
    Drawing_Dots dot{{{1, 1}}, Drawing_Color{}};
    EXPECT_FALSE(renderer.render(drawing_of({dot, dot, dot})));
    EXPECT_EQ(device->dots.size(), 1u);
}

// One heavy element (a long zig-zag of a wide line, many dots) must not hold off an
// interrupt until it is drawn whole: the renderer asks between its pieces and says how far
// it has come.
TEST_F(Renderer_Test, AnInterruptionStopsInsideAHeavyElementWhoseProgressIsReported) {
    Drawing_Polyline zigzag{{}, false, 0.5, Drawing_Color{}};
    for (int i = 0; i < 2000; ++i)  // every sharp turn starts a new strip
        zigzag.points.push_back({10 + i * 0.01, i % 2 ? 70.0 : 10.0});
    Drawing_Polyline half_outside = zigzag;  // cut to the window triangle by triangle
    for (Drawing_Point& point : half_outside.points)
        point.y += 40.0;
    Drawing_Dots dots{{}, Drawing_Color{}};
    for (int i = 0; i < 20000; ++i)
        dots.points.push_back({1.0 + (i % 90), 1.0 + (i / 90) * 0.3});
    struct Case {
        const char* name;
        Drawing_Element element;
        bool counts_dots;
        std::size_t pieces_at_most;  // handed over before the interrupt was seen
    };
    const Case cases[] = {
        {"zig-zag", zigzag, false, 11},
        {"zig-zag half outside the window", half_outside, false, 12},
        {"dots", dots, true, 2 * 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device = std::make_unique<Recording_Device>(1, WINDOW_WIDTH, WINDOW_HEIGHT);
        const auto received = [&] { return c.counts_dots ? device->dots.size() : device->strips.size(); };
        Render_Progress last;
        // The interrupt turns on once ten pieces have arrived; pieces_at_most allows for those
        // handed over before the next check, up to 2 * 4096 dots.
        Drawing_Renderer renderer(
            *device, test_page(), [&] { return received() >= 10; },
            [&last](const Render_Progress& progress) { last = progress; });
        EXPECT_FALSE(renderer.render(drawing_of({c.element, c.element})));
        EXPECT_GE(received(), 10u);
        EXPECT_LE(received(), c.pieces_at_most);
        EXPECT_EQ(last.elements_total, 2u);
        // The last report comes from inside the first element: none finished, part of its pieces
        // done.
        EXPECT_EQ(last.elements_done, 0u);
        EXPECT_GT(last.pieces_total, 1000u);
        EXPECT_GT(last.pieces_done, 0u);  // seen inside the element
        EXPECT_LT(last.pieces_done, last.pieces_total);
    }
}

TEST_F(Renderer_Test, ProgressCountsTheElementsInsideGroups) {
    Drawing_Dots dot{{{1, 1}}, Drawing_Color{}};
    Drawing_Group group;
    group.elements = {dot, dot};
    std::vector<Render_Progress> seen;
    Drawing_Renderer renderer(*device, test_page(), {}, [&seen](const Render_Progress& p) { seen.push_back(p); });
    ASSERT_TRUE(renderer.render(drawing_of({dot, group, dot})));
    ASSERT_FALSE(seen.empty());
    // The group itself is not counted: its two dots plus the two outer dots make four.
    EXPECT_EQ(seen.back().elements_total, 4u);
    EXPECT_EQ(seen.back().elements_done, 3u);  // asked before the last element
}

}  // namespace
