// libFuzzer target: the capabilities-file reader must answer every input with a tree or a
// clear host error, never a crash, hang or out-of-bounds access.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "platform/host/ht_exception.h"
#include "platform/host/ht_string.h"
#include "platform/host/pm_object.h"

namespace {
std::string input_path() {
    static const std::string path = "/tmp/fuzz_drc_reader_" + std::to_string(getpid()) + ".DRC";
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
        for (const wchar_t* property : {L"descriptor", L"info", L"width", L"default"}) {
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
    return 0;
}
