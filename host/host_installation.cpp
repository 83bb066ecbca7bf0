/*
 * Locates the installation from the running program's path, then reads the driver module and the
 * host generation from it, falling back to fixed defaults.
 */
#include "host/host_installation.h"

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/win/windows.h"

namespace host_installation {

namespace {
constexpr const wchar_t* FALLBACK_DRIVER = L"orvel_TQ4850_en15_32_12.so";
constexpr int DEFAULT_GENERATION = 12;
}  // namespace

std::wstring root() {
    wchar_t program[4096] = {};
    const DWORD length = GetModuleFileNameW(nullptr, program, 4096);
    // A path that fills the whole buffer may have been cut off, so it is dropped; the loop below
    // then yields ".".
    std::wstring path(program, length < 4096 ? length : 0);
    // Strips two trailing components, so /opt/plot/bin/plothost gives /opt/plot.
    for (int up = 0; up < 2; ++up) {
        const std::size_t slash = path.find_last_of(L'/');
        path = slash == std::wstring::npos ? L"." : path.substr(0, slash);
    }
    return path;
}

std::wstring default_driver_path() {
    const std::filesystem::path drivers = std::filesystem::path(root()) / "drivers";
    // std::set keeps the paths sorted, so begin() is the first by name. The error_code keeps a
    // missing folder from throwing and leaves the set empty.
    std::set<std::filesystem::path> modules;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(drivers, error))
        if (entry.is_regular_file(error) && entry.path().extension() == ".so")
            modules.insert(entry.path());
    return modules.empty() ? (drivers / FALLBACK_DRIVER).wstring() : modules.begin()->wstring();
}

bool parse_generation(const std::string& text, int& generation) {
    for (int known : {10, 11, 12}) {
        // Only an exact match counts: "12" does, but "012" and "12a" do not.
        if (text == std::to_string(known)) {
            generation = known;
            return true;
        }
    }
    return false;
}

int default_generation() {
    std::ifstream file(std::filesystem::path(root()) / "bin" / "host-generation");
    std::string text;
    int generation = DEFAULT_GENERATION;
    // Only the file's first whitespace-separated word is read.
    if (file >> text && parse_generation(text, generation))
        return generation;
    return DEFAULT_GENERATION;
}

}  // namespace host_installation
