#pragma once

#include <nlohmann/json.hpp>

// Two filled squares of 20 mm on a 200 x 280 mm drawing: pure red at (10, 10) and black at
// (40, 10); a substitution of red shows in the first, the second stays black.
inline nlohmann::json squares_drawing() {
    using nlohmann::json;
    return json{{"format", "plothost-drawing"},
                {"version", 1},
                {"size", {200, 280}},
                {"elements",
                 {{{"type", "polygon"}, {"points", {{10, 10}, {30, 10}, {30, 30}, {10, 30}}}, {"color", {255, 0, 0}}},
                  {{"type", "polygon"}, {"points", {{40, 10}, {60, 10}, {60, 30}, {40, 30}}}, {"color", {0, 0, 0}}}}}};
}
