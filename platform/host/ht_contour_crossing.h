#pragma once

#include "platform/host/ht_draw.h"

// Where the edge from a to b crosses the horizontal line at height y. Only meaningful for
// an edge that straddles the line, (a.y > y) != (b.y > y). The point test of a clip region
// and the clipping of fill spans both use this one expression, so that a span keeps
// exactly the lattice points the point test calls inside.
inline double ht_contour_crossing_x(const HT_Contour_Set_Data::Point& a, const HT_Contour_Set_Data::Point& b,
                                    double y)
{
    const double ax = a.x, ay = a.y, bx = b.x, by = b.y;
    return ax + (y - ay) * (bx - ax) / (by - ay);
}

inline bool ht_contour_edge_straddles(const HT_Contour_Set_Data::Point& a, const HT_Contour_Set_Data::Point& b,
                                      double y)
{
    return (a.y > y) != (b.y > y);
}
