/*
 * Tests how the driver module finds its language resource module at start-up. It is loaded from
 * the language folder when a loadable one is there, otherwise from beside the module. When neither
 * works, the load fails after a single error box. Each case builds its own temporary driver folder
 * from the installed files and records message boxes instead of showing them. Further tests check
 * that a module too deep for the start-up's path buffers takes nothing from the current folder,
 * and that exiting without a resource module answers zero.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/host/ht_language.h"
#include "platform/win/windows.h"
#include "plugin/app.h"
#include "plugin/tests/deep_folder.h"

namespace fs = std::filesystem;

namespace {

const fs::path INSTALLED_DRIVERS = fs::path(HOST_ROOT) / "drivers";
constexpr const char* MODULE_FILE = "orvel_TQ4850_en15_32_12.so";
constexpr const char* RESOURCE_FILE = "orvel_TQ4850_en15_32_12Res.dll";

// none leaves the file out, valid copies the installed resource module, and garbage writes a file
// that is not a loadable library.
enum class Resource_File { none, valid, garbage };

// A driver folder of its own for each case: the module, and the language resource module in
// the language folder and/or beside the module.
class Driver_Folder {
public:
    Driver_Folder(Resource_File in_language_folder, Resource_File beside_module) {
        char pattern[] = "/tmp/driver-startup-XXXXXX";
        root = mkdtemp(pattern);
        fs::copy_file(INSTALLED_DRIVERS / MODULE_FILE, root / MODULE_FILE);
        // The language folder is always en-US, so a case with another host language cannot use it.
        place(root / "en-US", in_language_folder);
        place(root, beside_module);
    }
    ~Driver_Folder() { fs::remove_all(root); }

    std::wstring module_path() const { return (root / MODULE_FILE).wstring(); }
    std::wstring resource_path(const char* language) const {
        // A null language names the file beside the module.
        return (language ? root / language / RESOURCE_FILE : root / RESOURCE_FILE).wstring();
    }

    fs::path root;

private:
    static void place(const fs::path& folder, Resource_File kind) {
        if (kind == Resource_File::none)
            return;
        fs::create_directories(folder);
        if (kind == Resource_File::valid)
            fs::copy_file(INSTALLED_DRIVERS / "en-US" / RESOURCE_FILE, folder / RESOURCE_FILE);
        else
            std::ofstream(folder / RESOURCE_FILE) << "MZ this is not a library";
    }
};

class App_Startup : public ::testing::Test {
protected:
    void SetUp() override {
        // Each message box is recorded and answered with OK, so the start-up's error box neither
        // shows nor blocks the test.
        previous_sink = win::set_message_box_sink([this](const win::Message_Box& box) {
            boxes.push_back(box);
            return IDOK;
        });
    }
    void TearDown() override {
        win::set_message_box_sink(previous_sink);
        // Resetting the language keeps a case's language from leaking into later tests.
        ht_host::set_language(L"en-US");
    }

    std::vector<win::Message_Box> boxes;
    win::Message_Box_Sink previous_sink;
};

struct Startup_Case {
    const char* name;
    const wchar_t* language;
    Resource_File in_language_folder;
    Resource_File beside_module;
    const char* loaded_from;  // "en-US", "beside" or nullptr when the load must fail
};

TEST_F(App_Startup, FindsTheResourceModuleInTheLanguageFolderFirstThenBesideTheModule) {
    const Startup_Case cases[] = {
        {"both present: language folder wins", L"en-US", Resource_File::valid, Resource_File::valid, "en-US"},
        {"only beside the module", L"en-US", Resource_File::none, Resource_File::valid, "beside"},
        {"damaged in the language folder", L"en-US", Resource_File::garbage, Resource_File::valid, "beside"},
        {"other language: only beside counts", L"de-DE", Resource_File::valid, Resource_File::valid, "beside"},
        {"empty language text", L"", Resource_File::none, Resource_File::valid, "beside"},
        {"neither present", L"en-US", Resource_File::none, Resource_File::none, nullptr},
        {"only a damaged one", L"en-US", Resource_File::garbage, Resource_File::garbage, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // The language is set before the load, since the expected folder depends on it.
        ht_host::set_language(c.language);
        Driver_Folder folder(c.in_language_folder, c.beside_module);
        HMODULE module = LoadLibraryW(folder.module_path().c_str());
        if (!c.loaded_from) {
            // A failed search makes the load fail with the init-failed error, after exactly one
            // box that names the missing file.
            EXPECT_EQ(module, nullptr);
            EXPECT_EQ(GetLastError(), ERROR_DLL_INIT_FAILED);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, L"DLL not found: orvel_TQ4850_en15_32_12Res.dll");
            EXPECT_EQ(boxes[0].caption, L"orvel_TQ4850_en15_32_12");
            EXPECT_EQ(boxes[0].type, MB_OK);
            continue;
        }
        ASSERT_NE(module, nullptr);
        EXPECT_TRUE(boxes.empty());
        const std::wstring in_language = folder.resource_path("en-US"), beside = folder.resource_path(nullptr);
        const bool from_language_folder = std::string(c.loaded_from) == "en-US";
        // Exactly one of the two resource files is loaded, and which one is the case's
        // expectation.
        EXPECT_EQ(GetModuleHandleW(in_language.c_str()) != nullptr, from_language_folder);
        EXPECT_EQ(GetModuleHandleW(beside.c_str()) != nullptr, !from_language_folder);
        FreeLibrary(module);
        // Unloading the driver frees its resource module.
        EXPECT_EQ(GetModuleHandleW(in_language.c_str()), nullptr);
        EXPECT_EQ(GetModuleHandleW(beside.c_str()), nullptr);
    }
}

// A module whose path does not fit the start-up's buffers finds no resource module, even
// with one in place beside it: it must not take one from the current folder instead.
TEST_F(App_Startup, AModuleInADeepFolderRefusesToLoadAndTakesNothingFromTheCurrentFolder) {
    Driver_Folder installed(Resource_File::valid, Resource_File::valid);
    const fs::path deep = make_deep_folder(installed.root / "deep");
    // The folder plus its trailing separator and terminator comes to 257, one more than a split
    // path's folder part holds.
    ASSERT_EQ(deep.string().size() + 1, 257u);
    fs::copy_file(installed.root / MODULE_FILE, deep / MODULE_FILE);
    fs::copy(installed.root / "en-US", deep / "en-US");
    fs::copy_file(installed.root / RESOURCE_FILE, deep / RESOURCE_FILE);

    const fs::path planted = installed.root / "current";
    // Copies sit in the current folder under the full resource name and a short name, each both in
    // a language folder and directly in the folder.
    const fs::path planted_files[] = {planted / "en-US" / RESOURCE_FILE, planted / RESOURCE_FILE,
                                      planted / "en-US" / "Res.dll", planted / "Res.dll"};
    for (const fs::path& file : planted_files) {
        fs::create_directories(file.parent_path());
        fs::copy_file(INSTALLED_DRIVERS / "en-US" / RESOURCE_FILE, file);
    }
    Current_Folder_Scope current(planted);

    // The deep module has copies beside it and in its language folder, yet the load still fails.
    EXPECT_EQ(LoadLibraryW((deep / MODULE_FILE).wstring().c_str()), nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"DLL not found: orvel_TQ4850_en15_32_12Res.dll");
    for (const fs::path& file : planted_files) {
        EXPECT_EQ(GetModuleHandleW(file.wstring().c_str()), nullptr) << file;
        // Neither the full path nor the name relative to the current folder may be loaded.
        EXPECT_EQ(GetModuleHandleW(file.lexically_relative(planted).wstring().c_str()), nullptr) << file;
    }
}

TEST(App_Exit, WithoutAResourceModuleAnswersZero) {
    // The app object is made without start-up running, so it holds no resource module.
    CMfcdll1App app;
    EXPECT_EQ(app.ExitInstance(), 0);
}

}  // namespace
