#pragma once

// Turning lines and filled outlines into the triangles the device fills.

#include <vector>

#include "host/page_transform.h"

// Triangle strips: strip s fills the triangles (p[i], p[i+1], p[i+2]) of its points.
using Triangle_Strips = std::vector<std::vector<Dot_Point>>;

// A line of `width` dots along the points: one strip per run of gentle joins (mitred), a
// new strip after a sharp turn with the gap on the outside closed by a bevel triangle. The
// ends are square with the end points (butt). A closed line also joins its last point to
// its first. Repeated points are ignored; a line of fewer than two distinct points gives
// nothing.
Triangle_Strips stroke_polyline(const std::vector<Dot_Point>& points, double width, bool closed);

// Triangles (three points each, one strip per triangle) that fill a simple polygon of
// either orientation, by ear clipping. An outline that crosses itself is filled as far as
// ears can be found, the rest as a fan.
Triangle_Strips triangulate_polygon(const std::vector<Dot_Point>& outline);

// The part of a triangle inside the rectangle [0, width] x [0, height], as a convex polygon
// of up to seven points (empty when nothing lies inside).
std::vector<Dot_Point> clip_triangle_to_window(const Dot_Point& a, const Dot_Point& b, const Dot_Point& c,
                                               double width, double height);
