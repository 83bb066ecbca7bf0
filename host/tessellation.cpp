#include "host/tessellation.h"

#include <cmath>

namespace {

// Joins sharper than this (the cosine of half the turn) get a bevel instead of a mitre, so
// that a mitre never reaches more than twice the half width from the line.
constexpr double MITRE_LIMIT_COSINE = 0.5;
constexpr double SAME_POINT = 1e-9;

struct Vector {
    double x, y;
};

Vector unit_normal(const Dot_Point& from, const Dot_Point& to) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    return Vector{-dy / length, dx / length};
}

Dot_Point offset(const Dot_Point& p, const Vector& n, double distance) {
    return Dot_Point{p.x + n.x * distance, p.y + n.y * distance};
}

std::vector<Dot_Point> distinct_points(const std::vector<Dot_Point>& points, bool closed) {
    std::vector<Dot_Point> result;
    result.reserve(points.size());
    for (const Dot_Point& p : points)
        if (result.empty() || std::hypot(p.x - result.back().x, p.y - result.back().y) > SAME_POINT)
            result.push_back(p);
    if (closed && result.size() > 1 && std::hypot(result.front().x - result.back().x,
                                                  result.front().y - result.back().y) <= SAME_POINT)
        result.pop_back();
    return result;
}

// Builds the strips of a line through `path` (closed lines repeat their first point at the
// end) with the segment normals `normals` (normals[i] for the segment from point i to i + 1).
class Stroke_Builder {
public:
    Stroke_Builder(double half_width, Triangle_Strips& strips) : m_half(half_width), m_strips(strips) {}

    void start(const Dot_Point& p, const Vector& n) {
        m_strips.emplace_back();
        add_pair(p, n, 1.0);
    }
    void end(const Dot_Point& p, const Vector& n) { add_pair(p, n, 1.0); }

    // The join at p between a segment of normal `in` and one of normal `out`.
    void join(const Dot_Point& p, const Vector& in, const Vector& out) {
        Vector mitre{in.x + out.x, in.y + out.y};
        const double length = std::hypot(mitre.x, mitre.y);
        const double cosine = length / 2.0;  // cos of half the turn
        if (cosine >= MITRE_LIMIT_COSINE) {
            mitre = Vector{mitre.x / length, mitre.y / length};
            add_pair(p, mitre, 1.0 / cosine);
            return;
        }
        end(p, in);
        bevel(p, in, out);
        start(p, out);
    }

private:
    void add_pair(const Dot_Point& p, const Vector& n, double stretch) {
        m_strips.back().push_back(offset(p, n, m_half * stretch));
        m_strips.back().push_back(offset(p, n, -m_half * stretch));
    }
    // Both corner triangles: the one on the outside of the turn closes the gap, the one on
    // the inside lies within the line already.
    void bevel(const Dot_Point& p, const Vector& in, const Vector& out) {
        m_strips.push_back({p, offset(p, in, m_half), offset(p, out, m_half)});
        m_strips.push_back({p, offset(p, in, -m_half), offset(p, out, -m_half)});
    }

    double m_half;
    Triangle_Strips& m_strips;
};

double cross(const Dot_Point& o, const Dot_Point& a, const Dot_Point& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double signed_area(const std::vector<Dot_Point>& outline) {
    double area = 0.0;
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
        area += (outline[j].x * outline[i].y - outline[i].x * outline[j].y);
    return area / 2.0;
}

bool inside_triangle(const Dot_Point& p, const Dot_Point& a, const Dot_Point& b, const Dot_Point& c) {
    // For a counter-clockwise triangle: inside or on an edge.
    return cross(a, b, p) >= 0.0 && cross(b, c, p) >= 0.0 && cross(c, a, p) >= 0.0;
}

// True when the corner at ring position i (neighbours prev and next) is an ear of the
// counter-clockwise ring.
bool is_ear(const std::vector<Dot_Point>& ring, const std::vector<std::size_t>& order, std::size_t prev,
            std::size_t i, std::size_t next) {
    const Dot_Point& a = ring[order[prev]];
    const Dot_Point& b = ring[order[i]];
    const Dot_Point& c = ring[order[next]];
    if (cross(a, b, c) <= 0.0)
        return false;
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k == prev || k == i || k == next)
            continue;
        const Dot_Point& p = ring[order[k]];
        const bool shares_corner = (p.x == a.x && p.y == a.y) || (p.x == b.x && p.y == b.y) ||
                                   (p.x == c.x && p.y == c.y);
        if (!shares_corner && inside_triangle(p, a, b, c))
            return false;
    }
    return true;
}

// One side of the Sutherland-Hodgman clip: keeps the part where inside(p) holds.
template <class Inside, class Cut>
std::vector<Dot_Point> clip_side(const std::vector<Dot_Point>& polygon, Inside inside, Cut cut) {
    std::vector<Dot_Point> result;
    result.reserve(polygon.size() + 1);
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Dot_Point& current = polygon[i];
        const Dot_Point& previous = polygon[(i + polygon.size() - 1) % polygon.size()];
        const bool current_in = inside(current), previous_in = inside(previous);
        if (current_in != previous_in)
            result.push_back(cut(previous, current));
        if (current_in)
            result.push_back(current);
    }
    return result;
}

Dot_Point cut_at_x(const Dot_Point& a, const Dot_Point& b, double x) {
    const double t = (x - a.x) / (b.x - a.x);
    return Dot_Point{x, a.y + (b.y - a.y) * t};
}

Dot_Point cut_at_y(const Dot_Point& a, const Dot_Point& b, double y) {
    const double t = (y - a.y) / (b.y - a.y);
    return Dot_Point{a.x + (b.x - a.x) * t, y};
}

}  // namespace

Triangle_Strips stroke_polyline(const std::vector<Dot_Point>& input, double width, bool closed) {
    Triangle_Strips strips;
    std::vector<Dot_Point> path = distinct_points(input, closed);
    if (path.size() < 2)
        return strips;
    if (closed && path.size() >= 3)
        path.push_back(path.front());
    else
        closed = false;
    std::vector<Vector> normals;
    normals.reserve(path.size() - 1);
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        normals.push_back(unit_normal(path[i], path[i + 1]));

    Stroke_Builder builder(width / 2.0, strips);
    const std::size_t last = path.size() - 1;
    if (closed) {
        // Start and end at the first point with the join of the last and first segments.
        Vector in = normals.back(), out = normals.front();
        Vector mitre{in.x + out.x, in.y + out.y};
        const double length = std::hypot(mitre.x, mitre.y);
        if (length / 2.0 >= MITRE_LIMIT_COSINE) {
            strips.emplace_back();
            const Vector unit{mitre.x / length, mitre.y / length};
            const double stretch = 2.0 / length;
            strips.back().push_back(offset(path[0], unit, width / 2.0 * stretch));
            strips.back().push_back(offset(path[0], unit, -width / 2.0 * stretch));
            for (std::size_t i = 1; i < last; ++i)
                builder.join(path[i], normals[i - 1], normals[i]);
            strips.back().push_back(offset(path[0], unit, width / 2.0 * stretch));
            strips.back().push_back(offset(path[0], unit, -width / 2.0 * stretch));
            return strips;
        }
        builder.start(path[0], out);
        for (std::size_t i = 1; i < last; ++i)
            builder.join(path[i], normals[i - 1], normals[i]);
        builder.join(path[last], in, out);
        strips.pop_back();  // the join reopened a strip at the first point; the line is done
        return strips;
    }
    builder.start(path[0], normals[0]);
    for (std::size_t i = 1; i < last; ++i)
        builder.join(path[i], normals[i - 1], normals[i]);
    builder.end(path[last], normals[last - 1]);
    return strips;
}

Triangle_Strips triangulate_polygon(const std::vector<Dot_Point>& outline) {
    Triangle_Strips triangles;
    std::vector<Dot_Point> ring = distinct_points(outline, true);
    if (ring.size() < 3)
        return triangles;
    const bool counter_clockwise = signed_area(ring) >= 0.0;
    std::vector<std::size_t> order(ring.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = counter_clockwise ? k : order.size() - 1 - k;

    std::size_t i = 0;
    std::size_t misses = 0;
    while (order.size() > 3) {
        const std::size_t n = order.size();
        const std::size_t prev = (i + n - 1) % n, next = (i + 1) % n;
        if (is_ear(ring, order, prev, i, next)) {
            triangles.push_back({ring[order[prev]], ring[order[i]], ring[order[next]]});
            order.erase(order.begin() + static_cast<std::ptrdiff_t>(i));
            i = i % order.size();
            misses = 0;
        } else if (++misses > n) {
            break;  // no ear left: the outline crosses itself
        } else {
            i = next;
        }
    }
    if (order.size() == 3) {
        triangles.push_back({ring[order[0]], ring[order[1]], ring[order[2]]});
        return triangles;
    }
    for (std::size_t k = 1; k + 1 < order.size(); ++k)
        triangles.push_back({ring[order[0]], ring[order[k]], ring[order[k + 1]]});
    return triangles;
}

std::vector<Dot_Point> clip_triangle_to_window(const Dot_Point& a, const Dot_Point& b, const Dot_Point& c,
                                               double width, double height) {
    std::vector<Dot_Point> polygon{a, b, c};
    polygon = clip_side(polygon, [](const Dot_Point& p) { return p.x >= 0.0; },
                        [](const Dot_Point& p, const Dot_Point& q) { return cut_at_x(p, q, 0.0); });
    polygon = clip_side(polygon, [width](const Dot_Point& p) { return p.x <= width; },
                        [width](const Dot_Point& p, const Dot_Point& q) { return cut_at_x(p, q, width); });
    polygon = clip_side(polygon, [](const Dot_Point& p) { return p.y >= 0.0; },
                        [](const Dot_Point& p, const Dot_Point& q) { return cut_at_y(p, q, 0.0); });
    polygon = clip_side(polygon, [height](const Dot_Point& p) { return p.y <= height; },
                        [height](const Dot_Point& p, const Dot_Point& q) { return cut_at_y(p, q, height); });
    if (polygon.size() < 3)
        polygon.clear();
    return polygon;
}
