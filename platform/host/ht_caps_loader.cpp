/*
 * Loads a driver's capabilities file into a plotter definition. It derives the file's path from
 * the driver path, parses it with PM_Object, and then reads the media, resolution/colour-depth and
 * optional custom sections into local capability objects. Caps_File wraps the reader's iterator
 * and property calls and turns any bad content into a Caps_Content_Error that carries the
 * offending path. Load catches host exceptions and content errors alike, reports them to the
 * loader's error handler and returns false. Capabilities are handed to the definition only after
 * every section the policy asks for has been read.
 */
#include "platform/host/ht_caps_loader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/ht_component_copy.h"
#include "platform/host/ht_custom_data.h"
#include "platform/host/ht_custom_items.h"
#include "platform/host/ht_error_handler.h"
#include "platform/host/ht_exception.h"
#include "platform/host/ht_host_generation.h"
#include "platform/host/ht_language.h"
#include "platform/host/ht_media.h"
#include "platform/host/ht_meta_capabilities.h"
#include "platform/host/ht_plotter_capabilities.h"
#include "platform/host/ht_plotter_definition.h"
#include "platform/host/ht_res_color_mem.h"
#include "platform/host/pm_object.h"

namespace {

// Only errors raised through Load's fail lambda carry this label; host exceptions are reported as
// they were thrown.
constexpr const wchar_t* load_label = L"PM_DRC_Caps_Loader::Load";

// What is wrong with the capabilities file's content, with the path where it was found.
struct Caps_Content_Error {
    // Holds the offending path, then ": ", then the message; Load passes it as the detail of an
    // HT_ERROR_FILE_FORMAT error.
    std::wstring detail;
};

// Throwing instead of returning lets a bad value deep inside any reader unwind straight to Load's
// catch, so the half-filled local capabilities are discarded.
[[noreturn]] void content_error(const std::wstring& path, const wchar_t* what) {
    throw Caps_Content_Error{path + L": " + what};
}

// <driver folder>/<language>/<driver file name without extension>.DRC; a host of generation
// 10 keeps it beside the driver: <driver folder>/<driver file name without extension>.DRC.
std::wstring drc_path_of(const std::wstring& driver_path) {
    // Example: "/opt/drv/fuzz.so" gives folder "/opt/drv/" and file "fuzz.so", then "fuzz".
    // Generation 10 yields "/opt/drv/fuzz.DRC"; with language "en-US" any other generation yields
    // "/opt/drv/en-US/fuzz.DRC".
    const std::size_t slash = driver_path.find_last_of(L"/\\");
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : driver_path.substr(0, slash + 1);
    std::wstring file = slash == std::wstring::npos ? driver_path : driver_path.substr(slash + 1);
    const std::size_t dot = file.rfind(L'.');
    // Only the last extension is stripped, so "a.b.so" becomes "a.b"; dot > 0 keeps a name that
    // merely starts with a dot, such as ".so", whole.
    if (dot != std::wstring::npos && dot > 0)
        file.erase(dot);
    if (ht_host::generation() == 10)
        return folder + file + L".DRC";
    std::wstring path = folder + GetLanguage();
    // A separator is added only when the text does not already end in one; when both folder and
    // language are empty the result is a bare relative name such as "fuzz.DRC".
    if (!path.empty() && path.back() != L'/' && path.back() != L'\\')
        path += L'/';
    return path + file + L".DRC";
}

// Reads the capabilities file's tree through the host reader's public operations.
class Caps_File {
public:
    // Keeps a reference, so the reader must outlive this object; in Load both are locals of the
    // same try block.
    explicit Caps_File(const PM_Object& reader) : m_reader(reader) {}

    // Existence is tested by whether an iterator can be made, with no content error, which lets
    // optional sections be skipped.
    bool has_node(const std::wstring& path) const {
        std::unique_ptr<PM_Iterator> iterator(m_reader.newIterator(path.c_str(), PM_Object::ITERATE_CHILD_NODES));
        return iterator != nullptr;
    }

    // Unlike has_node, a missing node is a content error. Alias children are rejected because the
    // reader does not follow them. Names come back in the iterator's order.
    std::vector<std::wstring> child_nodes(const std::wstring& path) const {
        std::unique_ptr<PM_Iterator> iterator(m_reader.newIterator(path.c_str(), PM_Object::ITERATE_CHILD_NODES));
        if (!iterator)
            content_error(path, L"node missing");
        std::vector<std::wstring> names;
        HT_String name;
        int type = 0;
        while (iterator->nextNode(name, type)) {
            if (type == PM_Iterator::NODE_TYPE_ALIAS)
                content_error(path + L"\\" + name.text(), L"alias nodes are not supported here");
            names.emplace_back(name.text());
        }
        return names;
    }

    // A non-positive size or a failed GetProperty both give nullopt, so an empty value reads the
    // same as a missing one. The string ends at the first zero character in the buffer.
    std::optional<std::wstring> text(const std::wstring& path) const {
        const std::int32_t size = m_reader.getPropertySize(path.c_str(), PM_Object::WHOLE_PROPERTY);
        if (size <= 0)
            return std::nullopt;
        std::vector<wchar_t> buffer(static_cast<std::size_t>(size) / sizeof(wchar_t) + 1, L'\0');
        if (!m_reader.GetProperty(path.c_str(), buffer.data(), size, PM_Object::WHOLE_PROPERTY))
            return std::nullopt;
        return std::wstring(buffer.data());
    }

    std::wstring required_text(const std::wstring& path) const {
        std::optional<std::wstring> value = text(path);
        if (!value)
            content_error(path, L"property missing");
        return *value;
    }

    // Splits on commas. Because start may equal the length, an empty list or a trailing comma
    // yields one empty item, which to_float rejects. Example: "1, 2.5" gives "1" and " 2.5", hence
    // {1, 2.5}. The count must match exactly.
    std::vector<float> numbers(const std::wstring& path, std::size_t count) const {
        std::vector<float> values;
        std::wstring list = required_text(path);
        std::size_t start = 0;
        while (start <= list.size()) {
            std::size_t comma = list.find(L',', start);
            if (comma == std::wstring::npos)
                comma = list.size();
            values.push_back(to_float(path, list.substr(start, comma - start)));
            start = comma + 1;
        }
        if (values.size() != count)
            content_error(path, L"wrong number of values");
        return values;
    }

    float number(const std::wstring& path) const { return numbers(path, 1).front(); }

    // The whole text must be a base-10 integer within [lowest, highest] inclusive. For example, "
    // 12 " passes, while "12abc" fails the end check and "+5" fails because from_chars takes no
    // plus sign. Values beyond int32 fail through from_chars' error.
    std::int32_t integer(const std::wstring& path, std::int32_t lowest, std::int32_t highest) const {
        const std::string digits = ascii(path, required_text(path));
        std::int32_t value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end != digits.data() + digits.size() || value < lowest || value > highest)
            content_error(path, L"not a valid whole number");
        return value;
    }

private:
    // Spaces and tabs are dropped anywhere, not just at the ends, so "1 2" becomes "12". Every
    // other character outside printable ASCII throws, so the narrowing cast only ever sees
    // printable ASCII.
    static std::string ascii(const std::wstring& path, const std::wstring& text) {
        std::string out;
        for (wchar_t c : text) {
            if (c == L' ' || c == L'\t')
                continue;
            if (c < 0x21 || c > 0x7E)
                content_error(path, L"not a number");
            out += static_cast<char>(c);
        }
        return out;
    }

    // Uses from_chars' general format; empty text, trailing characters, out-of-range magnitudes
    // and infinities or NaN are all rejected.
    static float to_float(const std::wstring& path, const std::wstring& text) {
        const std::string digits = ascii(path, text);
        float value = 0.0f;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value))
            content_error(path, L"not a valid number");
        return value;
    }

    const PM_Object& m_reader;
};

// Each child node of \media\descriptions becomes a description named after the node. The range
// 0..255 makes the uint8_t cast lossless. The default is optional and is left unset here when
// absent.
void read_media_descriptions(const Caps_File& file, HT_Media_Capabilities& media) {
    const std::wstring root = L"\\media\\descriptions";
    for (const std::wstring& name : file.child_nodes(root)) {
        const std::wstring path = root + L"\\" + name;
        HT_Media_Description description(name.c_str());
        description.set_resolution_flag(static_cast<std::uint8_t>(file.integer(path + L"\\resolution_flag", 0, 255)));
        media.descriptions().add(description);
    }
    if (std::optional<std::wstring> default_name = file.text(root + L"\\default"))
        media.descriptions().set_default(default_name->c_str());
}

// The four values are passed in file order to HT_Printable_Area's members.
HT_Printable_Area read_printable_area(const Caps_File& file, const std::wstring& path) {
    const std::vector<float> values = file.numbers(path, 4);
    return {values[0], values[1], values[2], values[3]};
}

// Each source's child nodes are its sizes, and every size needs width, height, a four-value
// printable area and a description name. That name is not checked here against the descriptions
// read earlier.
void read_media_sources(const Caps_File& file, HT_Media_Capabilities& media) {
    const std::wstring root = L"\\media\\sources";
    for (const std::wstring& source_name : file.child_nodes(root)) {
        const std::wstring source_path = root + L"\\" + source_name;
        HT_Media_Source source(source_name.c_str());
        for (const std::wstring& size_name : file.child_nodes(source_path)) {
            const std::wstring path = source_path + L"\\" + size_name;
            HT_Media_Size size(size_name.c_str());
            size.set_size(file.number(path + L"\\width"), file.number(path + L"\\height"));
            size.set_printable_area(read_printable_area(file, path + L"\\printable"));
            size.set_description_name(file.required_text(path + L"\\description").c_str());
            source.sizes().add(size);
        }
        if (std::optional<std::wstring> default_name = file.text(source_path + L"\\default"))
            source.set_default_media_name(default_name->c_str());
        media.sources().add(source);
    }
}

// Same splitting as numbers, but spaces and tabs are trimmed only at both ends of each name, and
// empty items stay as empty names; "a, ,b" gives "a", "", "b".
std::vector<std::wstring> split_names(const std::wstring& list) {
    std::vector<std::wstring> names;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t comma = list.find(L',', start);
        if (comma == std::wstring::npos)
            comma = list.size();
        std::wstring name = list.substr(start, comma - start);
        const std::size_t first = name.find_first_not_of(L" \t");
        const std::size_t last = name.find_last_not_of(L" \t");
        names.push_back(first == std::wstring::npos ? std::wstring() : name.substr(first, last - first + 1));
        start = comma + 1;
    }
    return names;
}

// Resolutions are read first into a local list so that colour depths can name them. Both x and y
// must be strictly positive; a zero or negative value stops the load.
void read_res_color_mem(const Caps_File& file, HT_ResColorMem_Capabilities& capabilities) {
    HT_Resolution_List resolutions;
    for (const std::wstring& name : file.child_nodes(L"\\resolutions")) {
        const std::wstring path = L"\\resolutions\\" + name;
        HT_Resolution resolution(name.c_str());
        const float x = file.number(path + L"\\x");
        const float y = file.number(path + L"\\y");
        if (x <= 0.0f || y <= 0.0f)
            content_error(path, L"resolutions must be positive");
        resolution.set_resolution(x, y);
        resolutions.add(resolution);
    }
    for (const std::wstring& name : file.child_nodes(L"\\color_depths")) {
        const std::wstring path = L"\\color_depths\\" + name;
        HT_ResColorMem depth(name.c_str());
        // Depth and colour system accept the full int32 range with no further check.
        depth.set_color_depth(file.integer(path + L"\\depth", INT32_MIN, INT32_MAX));
        depth.set_color_system(file.integer(path + L"\\color_system", INT32_MIN, INT32_MAX));
        // Every comma-separated name must match a resolution from the first loop; one unknown name
        // stops the load.
        for (const std::wstring& resolution_name : split_names(file.required_text(path + L"\\resolutions"))) {
            HT_Smart_Pointer<HT_Resolution> resolution = resolutions.find(resolution_name.c_str());
            if (!resolution)
                content_error(path + L"\\resolutions", L"names an unknown resolution");
            depth.resolutions().add(*resolution);
        }
        capabilities.color_depths().add(depth);
    }
}

// The custom section: one node per key with its kind and default value. The section is
// optional; a file without it declares no custom capabilities.
void read_custom(const Caps_File& file, HT_Custom_Capabilities& custom) {
    const std::wstring root = L"\\custom";
    if (!file.has_node(root))
        return;
    // Kind must be exactly "Long" or "Boolean" (case-sensitive), and a Boolean default must be 0
    // or 1; a key with any other kind stops the load.
    for (const std::wstring& key : file.child_nodes(root)) {
        const std::wstring path = root + L"\\" + key;
        const std::wstring kind = file.required_text(path + L"\\kind");
        HT_Custom_Capability capability(key.c_str());
        if (kind == L"Long") {
            const HT_Std_Long_Custom_Data data(file.integer(path + L"\\default", INT32_MIN, INT32_MAX));
            capability.set_data(&data);
        } else if (kind == L"Boolean") {
            const HT_Std_Boolean_Custom_Data data(static_cast<std::uint8_t>(file.integer(path + L"\\default", 0, 1)));
            capability.set_data(&data);
        } else {
            content_error(path + L"\\kind", L"expected Long or Boolean");
        }
        custom.items().add(capability);
    }
}

// LOAD_ALL counts for both helpers; any value other than the three enumerators fails both, so Load
// rejects it.
bool includes_media(HT_Caps_Loader::Load_Policy policy) {
    return policy == HT_Caps_Loader::LOAD_ALL || policy == HT_Caps_Loader::LOAD_MEDIA;
}

bool includes_res_color_mem(HT_Caps_Loader::Load_Policy policy) {
    return policy == HT_Caps_Loader::LOAD_ALL || policy == HT_Caps_Loader::LOAD_RES_COLOR_MEM;
}

}  // namespace

HT_Caps_Loader::HT_Caps_Loader() = default;
HT_Caps_Loader::HT_Caps_Loader(HT_Smart_Pointer<HT_Error_Handler> error_handler)
    : m_error_handler(std::move(error_handler)) {}
HT_Caps_Loader::~HT_Caps_Loader() = default;

PM_DRC_Caps_Loader::PM_DRC_Caps_Loader() = default;
PM_DRC_Caps_Loader::PM_DRC_Caps_Loader(HT_Smart_Pointer<HT_Error_Handler> error_handler)
    : HT_Caps_Loader(std::move(error_handler)) {}
PM_DRC_Caps_Loader::~PM_DRC_Caps_Loader() = default;

bool PM_DRC_Caps_Loader::Load(HT_Smart_Pointer<HT_Plotter_Definition> definition, Load_Policy policy) {
    // Reports only when a handler exists, and always answers false so that each check can return
    // it directly.
    const auto fail = [this](std::int32_t id, const std::wstring& detail) {
        if (HT_Smart_Pointer<HT_Error_Handler> handler = get_error_handler())
            handler->report(HT_Error(nullptr, id, load_label, detail.c_str(), HT_HOST_SOURCE_UNIT));
        return false;
    };
    if (!definition)
        return fail(HT_ERROR_FILE_OPEN, L"no definition");
    if (!includes_media(policy) && !includes_res_color_mem(policy))
        return fail(HT_ERROR_FILE_TYPE, L"load policy");
    HT_Smart_Pointer<HT_Meta_Capabilities> meta = definition->get_meta_capabilities();
    // A driver path that is an empty string is rejected by testing its first character.
    if (!meta || !*meta->get_driver_path())
        return fail(HT_ERROR_FILE_OPEN, L"no driver path");
    HT_Smart_Pointer<HT_Plotter_Capabilities> capabilities = definition->get_plotter_capabilities();
    if (!capabilities)
        return fail(HT_ERROR_FILE_OPEN, L"no plotter capabilities");

    // The reader gets the same handler, so its own load errors go to the same place.
    PM_Object reader(get_error_handler());
    try {
        reader.load(drc_path_of(meta->get_driver_path()).c_str(), PM_Object::FILE_TYPE_DRC, L"\\");
        const Caps_File file(reader);
        HT_Media_Capabilities media;
        HT_ResColorMem_Capabilities res_color_mem;
        HT_Custom_Capabilities custom;
        // LOAD_MEDIA reads only the media sections, LOAD_RES_COLOR_MEM only resolutions and colour
        // depths, and LOAD_ALL reads those plus the custom section.
        if (includes_media(policy)) {
            read_media_descriptions(file, media);
            read_media_sources(file, media);
        }
        if (includes_res_color_mem(policy))
            read_res_color_mem(file, res_color_mem);
        if (policy == LOAD_ALL)
            read_custom(file, custom);
        // The whole file has been read before anything is handed over: a damaged file changes
        // no capability.
        if (includes_media(policy))
            capabilities->set_media_capabilities(&media);
        if (includes_res_color_mem(policy))
            capabilities->set_res_color_mem_capabilities(&res_color_mem);
        if (policy == LOAD_ALL)
            capabilities->set_custom_capabilities(&custom);
    } catch (HT_Exception* error) {
        if (HT_Smart_Pointer<HT_Error_Handler> handler = get_error_handler())
            handler->report(*error);
        delete error;
        return false;
    } catch (const HT_Exception& error) {
        if (HT_Smart_Pointer<HT_Error_Handler> handler = get_error_handler())
            handler->report(error);
        return false;
    } catch (const Caps_Content_Error& error) {
        // Content problems become HT_ERROR_FILE_FORMAT reports whose detail names the path where
        // the problem was found.
        return fail(HT_ERROR_FILE_FORMAT, error.detail);
    }
    return true;
}
