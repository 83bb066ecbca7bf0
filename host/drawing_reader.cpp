/*
 * Turns a parsed JSON drawing into a Drawing, checking every member against the format's limits
 * and reporting a fault at the Json_Place where it lies. One Drawing_Reader walks the document
 * from the top: read checks the header, and elements dispatches each entry by its type to a parser
 * that returns the matching variant, recursing into groups. Two pieces of state last across that
 * walk: the count of enclosing clipped groups, which refuses nested clipping, and a cache of
 * decoded images keyed by full path.
 */
#include "host/drawing_reader.h"

#include <filesystem>
#include <map>

#include "host/png_file.h"
#include "host/png_row_decoder.h"

namespace {

constexpr const char* FORMAT_NAME = "plothost-drawing";

class Drawing_Reader {
public:
    Drawing_Reader(std::string folder, Image_Decoding decoding) : m_folder(std::move(folder)), m_decoding(decoding) {}

    Drawing read(const Json_Place& root) {
        // Unknown top-level members are refused, as are any format name other than FORMAT_NAME and
        // any version other than 1.
        root.expect_only({"format", "version", "size", "scale_to_sheet", "elements"});
        if (root.member("format").text() != FORMAT_NAME)
            root.member("format").fail(std::string("expected \"") + FORMAT_NAME + "\"");
        root.member("version").integer(1, 1);
        Drawing drawing;
        const Json_Place size = root.member("size");
        size.expect_array();
        if (size.value().size() != 2)
            size.fail("expected [width, height] in mm");
        drawing.width_mm = size.element(0).number(1.0, DRAWING_MAX_COORDINATE_MM);
        drawing.height_mm = size.element(1).number(1.0, DRAWING_MAX_COORDINATE_MM);
        if (root.has("scale_to_sheet"))
            drawing.scale_to_sheet = root.member("scale_to_sheet").boolean();
        // The top level counts as depth 0, so a group directly in it has depth 1 and groups nest
        // through depth 32 before being refused.
        drawing.content.elements = elements(root.member("elements"), 0);
        return drawing;
    }

private:
    std::vector<Drawing_Element> elements(const Json_Place& list, int depth) {
        list.expect_array();
        std::vector<Drawing_Element> result;
        result.reserve(list.value().size());
        for (std::size_t i = 0; i < list.value().size(); ++i)
            result.push_back(element(list.element(i), depth));
        return result;
    }

    Drawing_Element element(const Json_Place& place, int depth) {
        const std::string type = place.member("type").text();
        if (type == "polyline" || type == "line")
            return polyline(place, type == "line");
        if (type == "polygon")
            return polygon(place);
        if (type == "dots")
            return dots(place);
        if (type == "image")
            return image(place);
        if (type == "group")
            return group(place, depth + 1);
        place.member("type").fail("unknown element type \"" + type + "\"");
    }

    Drawing_Polyline polyline(const Json_Place& place, bool single_line) {
        place.expect_only({"type", "points", "closed", "weight", "color", "index"});
        Drawing_Polyline line;
        // A "line" is held to exactly two points; a polyline may hold from two up to
        // DRAWING_MAX_POINTS.
        line.points = points(place.member("points"), 2, single_line ? 2 : DRAWING_MAX_POINTS);
        if (place.has("closed"))
            line.closed = place.member("closed").boolean();
        if (place.has("weight"))
            line.weight_mm = place.member("weight").number(0.0, DRAWING_MAX_WEIGHT_MM);
        line.color = color(place);
        return line;
    }

    Drawing_Polygon polygon(const Json_Place& place) {
        place.expect_only({"type", "points", "color", "index"});
        // Polygons need at least three points and are held to DRAWING_MAX_POLYGON_POINTS, a
        // hundredth of the limit for polylines and dots.
        return Drawing_Polygon{points(place.member("points"), 3, DRAWING_MAX_POLYGON_POINTS), color(place)};
    }

    Drawing_Dots dots(const Json_Place& place) {
        place.expect_only({"type", "points", "color", "index"});
        return Drawing_Dots{points(place.member("points"), 1, DRAWING_MAX_POINTS), color(place)};
    }

    Drawing_Image image(const Json_Place& place) {
        place.expect_only({"type", "file", "position", "size", "transfer"});
        Drawing_Image image;
        image.file = place.member("file").text();
        image.position = point(place.member("position"));
        const Json_Place size = place.member("size");
        size.expect_array();
        if (size.value().size() != 2)
            size.fail("expected [width, height] in mm");
        image.width_mm = size.element(0).number(0.01, DRAWING_MAX_COORDINATE_MM);
        image.height_mm = size.element(1).number(0.01, DRAWING_MAX_COORDINATE_MM);
        if (place.has("transfer")) {
            const std::string transfer = place.member("transfer").text();
            if (transfer == "shared_image")
                image.transfer = Image_Transfer::shared_image;
            else if (transfer != "rows")
                place.member("transfer").fail("expected \"rows\" or \"shared_image\"");
        }
        // The file is decoded last, after every other member has passed, so a malformed element
        // fails before its file is opened.
        image.image = decoded(place.member("file"), image.file);
        return image;
    }

    Drawing_Group group(const Json_Place& place, int depth) {
        place.expect_only({"type", "clip", "elements"});
        // The depth is checked before the clip or the elements are read, so a deep chain fails at
        // its first group that is too deep.
        if (depth > DRAWING_MAX_GROUP_DEPTH)
            place.fail("groups nest deeper than " + std::to_string(DRAWING_MAX_GROUP_DEPTH) + " levels");
        Drawing_Group group;
        if (place.has("clip")) {
            // At most one clipped group may enclose any element; groups without a clip may nest
            // freely inside it.
            if (m_clip_depth > 0)
                place.member("clip").fail("a clipped group lies inside another clipped group");
            group.clip = points(place.member("clip"), 3, DRAWING_MAX_POLYGON_POINTS);
        }
        // The count rises only around this group's own elements and falls again after them, so
        // sibling groups see their parent's state.
        m_clip_depth += group.clip.empty() ? 0 : 1;
        group.elements = elements(place.member("elements"), depth);
        m_clip_depth -= group.clip.empty() ? 0 : 1;
        return group;
    }

    // An image file is decoded once however often the drawing places it.
    std::shared_ptr<const Rgba_Image> decoded(const Json_Place& place, const std::string& file) {
        if (file.empty())
            place.fail("the image file name is empty");
        // The path is joined to the drawing's folder, e.g. folder plans and file img/a.png give
        // plans/img/a.png, and every placement naming that path shares one image.
        const std::string path = (std::filesystem::path(m_folder) / file).string();
        auto& cached = m_images[path];
        if (!cached) {
            try {
                cached = m_decoding == Image_Decoding::before_drawing ? std::make_shared<const Rgba_Image>(read_png(path))
                                                                      : decoding(path);
            } catch (const Png_Error& error) {
                // PNG faults are rethrown at the file member, so the message names the drawing's
                // place.
                place.fail(error.what());
            }
        }
        return cached;
    }

    // The image's size now, its rows as they are decoded.
    static std::shared_ptr<const Rgba_Image> decoding(const std::string& path) {
        // Called inside decoded's try, so a Png_Error raised while the decoder is built is
        // reported at the file member; the image gets only its size and the shared decoder, and
        // its pixels stay empty.
        auto decoder = std::make_shared<const Png_Row_Decoder>(path);
        auto image = std::make_shared<Rgba_Image>();
        image->width = decoder->width();
        image->height = decoder->height();
        image->decoding = std::move(decoder);
        return image;
    }

    static Drawing_Point point(const Json_Place& place) {
        place.expect_array();
        if (place.value().size() != 2)
            place.fail("expected [x, y] in mm");
        // Each coordinate may go as low as -DRAWING_MAX_COORDINATE_MM, so elements may lie left of
        // or below the origin.
        return Drawing_Point{place.element(0).number(-DRAWING_MAX_COORDINATE_MM, DRAWING_MAX_COORDINATE_MM),
                             place.element(1).number(-DRAWING_MAX_COORDINATE_MM, DRAWING_MAX_COORDINATE_MM)};
    }

    static std::vector<Drawing_Point> points(const Json_Place& place, std::size_t least, std::size_t most) {
        place.expect_array();
        const std::size_t count = place.value().size();
        // The message names the range, e.g. least 3, most 10000 and 2 found give "expected 3 to
        // 10000 points, found 2"; equal bounds give a single count, as in "expected 2 points".
        if (count < least || count > most)
            place.fail("expected " + (least == most ? std::to_string(least) : std::to_string(least) + " to " +
                                                                                   std::to_string(most)) +
                       " points, found " + std::to_string(count));
        std::vector<Drawing_Point> result;
        result.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            result.push_back(point(place.element(i)));
        return result;
    }

    static Drawing_Color color(const Json_Place& place) {
        Drawing_Color color;
        // Without a color member the RGB stays 0, 0, 0; index is read on its own, so either member
        // may be given alone.
        if (place.has("color")) {
            const Json_Place rgb = place.member("color");
            rgb.expect_array();
            if (rgb.value().size() != 3)
                rgb.fail("expected [red, green, blue], each 0 to 255");
            color.r = static_cast<std::uint8_t>(rgb.element(0).integer(0, 255));
            color.g = static_cast<std::uint8_t>(rgb.element(1).integer(0, 255));
            color.b = static_cast<std::uint8_t>(rgb.element(2).integer(0, 255));
        }
        if (place.has("index"))
            color.palette_index = static_cast<std::uint8_t>(place.member("index").integer(0, 255));
        return color;
    }

    std::string m_folder;
    Image_Decoding m_decoding;
    int m_clip_depth = 0;
    std::map<std::string, std::shared_ptr<const Rgba_Image>> m_images;
};

}  // namespace

Drawing read_drawing(const nlohmann::json& document, const std::string& folder, Image_Decoding decoding) {
    return Drawing_Reader(folder, decoding).read(Json_Place(document, ""));
}

Drawing read_drawing(const std::string& path, Image_Decoding decoding) {
    // Faults in the file itself come from read_json_file outside the try, so they do not get the
    // prefix added here.
    const nlohmann::json document = read_json_file(path);
    try {
        return read_drawing(document, std::filesystem::path(path).parent_path().string(), decoding);
    } catch (const Input_Error& error) {
        // Prefixes the file path, e.g. "plans/a.json: ", to the inner place and message.
        throw Input_Error(path + ": " + error.what());
    }
}
