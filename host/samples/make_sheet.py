#!/usr/bin/env python3
"""Writes sheet.json, the sample drawing of plothost: an A3-style architectural sheet
(410 x 287 mm, scaled to the printed sheet) with a border and a title block of text-free
blocks, the walls, doors and windows of a small floor plan, dimension lines, hatched and
filled areas, a grid of dots and the raster logo, in weights and colours that the driver's
colour substitution can act on (pure black, red, blue and green)."""

import json
import math
import sys

BLACK, RED, BLUE, GREEN = [0, 0, 0], [255, 0, 0], [0, 0, 255], [0, 255, 0]
GREY, LIGHT = [128, 128, 128], [200, 200, 200]


def line(points, weight, color, closed=False):
    element = {"type": "polyline", "points": points, "weight": weight, "color": color}
    if closed:
        element["closed"] = True
    return element


def rect(x0, y0, x1, y1):
    return [[x0, y0], [x1, y0], [x1, y1], [x0, y1]]


def filled(points, color):
    return {"type": "polygon", "points": points, "color": color}


def arc(cx, cy, r, start, end, steps=12):
    return [[round(cx + r * math.cos(math.radians(start + (end - start) * i / steps)), 3),
             round(cy + r * math.sin(math.radians(start + (end - start) * i / steps)), 3)] for i in range(steps + 1)]


def frame_and_title_block():
    elements = [line(rect(5, 5, 405, 282), 0.7, BLACK, True), line(rect(10, 10, 400, 277), 0.35, BLACK, True)]
    # Title block: a grid of fields, each holding grey bars where the texts would be.
    elements.append(line(rect(250, 10, 400, 70), 0.5, BLACK, True))
    for y in (25, 40, 55):
        elements.append(line([[250, y], [400, y]], 0.25, BLACK))
    elements.append(line([[310, 10], [310, 55]], 0.25, BLACK))
    elements.append(line([[360, 10], [360, 40]], 0.25, BLACK))
    for x0, y0, x1 in ((254, 14, 300), (254, 29, 290), (254, 44, 305), (314, 14, 350), (314, 29, 345),
                       (364, 14, 395), (364, 29, 390), (314, 44, 396)):
        elements.append(filled(rect(x0, y0, x1, y0 + 4), LIGHT))
        elements.append(filled(rect(x0, y0 + 6, x0 + (x1 - x0) * 0.6, y0 + 8), GREY))
    elements.append(filled(rect(254, 58, 300, 67), BLACK))  # the drawing number field
    elements.append({"type": "image", "file": "logo.png", "position": [330, 57], "size": [24, 12]})
    # The same logo as a shared image in the top-left corner of the sheet.
    elements.append({"type": "image", "file": "logo.png", "position": [16, 252], "size": [40, 20],
                     "transfer": "shared_image"})
    return elements


def floor_plan():
    elements = []
    # Outer walls (thick black) and inner walls.
    outer = [[40, 90], [220, 90], [220, 150], [180, 150], [180, 230], [40, 230]]
    elements.append(line(outer, 1.0, BLACK, True))
    elements.append(line([[40, 160], [180, 160]], 0.5, BLACK))
    elements.append(line([[110, 90], [110, 160]], 0.5, BLACK))
    elements.append(line([[110, 190], [180, 190]], 0.5, BLACK))
    # Doors: leaf and swing in blue.
    for (hx, hy, start, end) in ((110, 120, 90, 180), (150, 160, 0, 90), (130, 190, 180, 270)):
        elements.append(line(arc(hx, hy, 18, start, end), 0.25, BLUE))
        elements.append(line([[hx, hy], [hx + 18 * math.cos(math.radians(start)),
                                         hy + 18 * math.sin(math.radians(start))]], 0.35, BLUE))
    # Windows: double lines in the outer walls.
    for x0, x1 in ((60, 90), (140, 200)):
        elements.append(line([[x0, 89], [x1, 89]], 0.25, BLUE))
        elements.append(line([[x0, 91], [x1, 91]], 0.25, BLUE))
    elements.append(line([[39, 180], [39, 210]], 0.25, BLUE))
    elements.append(line([[41, 180], [41, 210]], 0.25, BLUE))
    # Columns: filled black squares.
    for x, y in ((40, 90), (220, 90), (180, 230), (40, 230), (110, 160)):
        elements.append(filled(rect(x - 3, y - 3, x + 3, y + 3), BLACK))
    # A hatched concrete core (45-degree lines clipped to its outline) and a red escape zone.
    core = [[130, 100], [170, 100], [170, 140], [150, 140], [150, 125], [130, 125]]
    hatch = [line([[c, 90], [c + 60, 150]], 0.18, BLACK) for c in range(70, 180, 3)]
    elements.append({"type": "group", "clip": core, "elements": hatch})
    elements.append(line(core, 0.5, BLACK, True))
    elements.append(filled([[50, 170], [100, 170], [100, 185], [70, 185], [70, 220], [50, 220]], RED))
    # A stair: filled light treads with thin black nosings.
    elements.append(filled(rect(120, 200, 170, 225), LIGHT))
    for x in range(125, 170, 5):
        elements.append(line([[x, 200], [x, 225]], 0.18, BLACK))
    # Centre lines, dashed, in green.
    for x0 in range(30, 230, 12):
        elements.append(line([[x0, 125], [x0 + 8, 125]], 0.18, GREEN))
    return elements


def dimension(x0, y0, x1, y1, offset):
    """A horizontal or vertical dimension line in red with extension lines and ticks."""
    elements = []
    if y0 == y1:
        y = y0 + offset
        elements.append(line([[x0, y0], [x0, y + 2]], 0.18, RED))
        elements.append(line([[x1, y1], [x1, y + 2]], 0.18, RED))
        elements.append(line([[x0 - 3, y], [x1 + 3, y]], 0.18, RED))
        ends = [[x0, y], [x1, y]]
    else:
        x = x0 + offset
        elements.append(line([[x0, y0], [x - 2, y0]], 0.18, RED))
        elements.append(line([[x1, y1], [x - 2, y1]], 0.18, RED))
        elements.append(line([[x, y0 - 3], [x, y1 + 3]], 0.18, RED))
        ends = [[x, y0], [x, y1]]
    for ex, ey in ends:
        elements.append(line([[ex - 1.5, ey - 1.5], [ex + 1.5, ey + 1.5]], 0.35, RED))
    elements.append({"type": "dots", "points": ends, "color": RED})
    return elements


def dimensions():
    elements = []
    elements += dimension(40, 90, 110, 90, -12)
    elements += dimension(110, 90, 220, 90, -12)
    elements += dimension(40, 90, 220, 90, -20)
    elements += dimension(220, 90, 220, 150, 12)
    elements += dimension(40, 90, 40, 230, -14)
    return elements


def grid_dots():
    return [{"type": "dots", "color": BLUE,
             "points": [[x, y] for x in range(260, 396, 5) for y in range(80, 270, 5)]}]


def section_view():
    """A small section on the right: a filled blue slab, a hatched footing, walls."""
    elements = [filled(rect(262, 150, 392, 156), BLUE), line(rect(262, 100, 392, 156), 0.5, BLACK, True)]
    footing = rect(300, 100, 354, 112)
    elements.append({"type": "group", "clip": footing,
                     "elements": [line([[x, 95], [x + 20, 117]], 0.18, BLACK) for x in range(280, 360, 4)]})
    elements.append(line(footing, 0.35, BLACK, True))
    elements.append(line([[320, 112], [320, 150]], 0.7, BLACK))
    elements.append(line([[334, 112], [334, 150]], 0.7, BLACK))
    return elements


def main(path):
    drawing = {
        "format": "plothost-drawing",
        "version": 1,
        "size": [410, 287],
        "scale_to_sheet": True,
        "elements": frame_and_title_block() + floor_plan() + dimensions() + grid_dots() + section_view(),
    }
    with open(path, "w") as out:
        json.dump(drawing, out, indent=1)
        out.write("\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "sheet.json")
