// libFuzzer target: the capabilities-file reader, and the host's loader that fills a plotter
// definition's capabilities from it, must answer every input with a result or a clear host
// error, never a crash, hang or out-of-bounds access.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/host/ht_caps_loader.h"
#include "platform/host/ht_custom_items.h"
#include "platform/host/ht_exception.h"
#include "platform/host/ht_meta_capabilities.h"
#include "platform/host/ht_plotter_capabilities.h"
#include "platform/host/ht_plotter_definition.h"
#include "platform/host/ht_string.h"
#include "platform/host/pm_object.h"

namespace {
// A driver folder of the process's own: the input is the capabilities file of the driver
// "fuzz.so" in the host's language folder ("en-US").
const std::string& driver_folder() {
    static const std::string folder = "/tmp/fuzz_drc_reader_" + std::to_string(getpid());
    return folder;
}

std::string input_path() {
    static const std::string path = [] {
        std::filesystem::create_directories(driver_folder() + "/en-US");
        return driver_folder() + "/en-US/fuzz.DRC";
    }();
    return path;
}

// Walks what was loaded the way the driver and the host's loader do.
void walk(const PM_Object& reader, const std::wstring& path, int depth) {
    PM_Iterator* iterator = reader.newIterator(path.c_str(), PM_Object::ITERATE_CHILD_NODES);
    if (!iterator)
        return;
    HT_String name;
    int type = 0;
    while (iterator->nextNode(name, type)) {
        const std::wstring child = path + L"\\" + name.text();
        for (const wchar_t* property : {L"descriptor", L"info", L"width", L"default", L"kind"}) {
            const std::wstring property_path = child + L"\\" + property;
            const std::int32_t size = reader.getPropertySize(property_path.c_str(), -1);
            std::wstring buffer(static_cast<std::size_t>(size) / 2 + 1, L'\0');
            reader.GetProperty(property_path.c_str(), buffer.data(), size, -1);
            HT_String first;
            HT_String second;
            extract_compound_str_ex(buffer.c_str(), first, second);
        }
        if (depth < 4)
            walk(reader, child, depth + 1);
    }
    delete iterator;
}

// Loads every capability from the file as the host does, then starts a configuration's
// custom items from the custom capabilities and reads them back.
void load_capabilities() {
    HT_Smart_Pointer<HT_Plotter_Definition> definition(new HT_Std_Plotter_Definition(nullptr));
    auto* meta = new HT_Meta_Capabilities;
    const std::string driver = driver_folder() + "/fuzz.so";
    meta->set_driver_path(std::wstring(driver.begin(), driver.end()).c_str());
    definition->set_meta_capabilities(meta);
    definition->set_plotter_capabilities(new HT_Std_Plotter_Capabilities);
    PM_DRC_Caps_Loader loader;
    if (!loader.Load(definition, HT_Caps_Loader::LOAD_ALL))
        return;
    HT_Smart_Pointer<HT_Custom_Capabilities> custom = definition->get_plotter_capabilities()->get_custom_capabilities();
    if (!custom)
        return;
    HT_Custom_Configurations configuration;
    configuration.set_defaults(*custom);
    std::int32_t sum = 0;
    for (std::size_t i = 0; i < configuration.items().count(); ++i)
        if (HT_Smart_Pointer<HT_Custom_Data> data = configuration.items().at(i)->get_data())
            sum ^= data->get_integer_value();
    (void)sum;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = input_path();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    PM_Object reader(nullptr);
    const std::wstring wide_path(path.begin(), path.end());
    try {
        reader.load(wide_path.c_str(), PM_Object::FILE_TYPE_DRC, L"\\");
    } catch (HT_Exception* error) {
        delete error;
        return 0;
    }
    walk(reader, L"", 0);
    load_capabilities();
    return 0;
}
