#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editions/edition_table.h"
#include "platform/host/ht_language.h"
#include "platform/mfc/afxwin.h"
#include "platform/win/windows.h"
#include "plugin/tests/deep_folder.h"
#include "tests/temporary_folder.h"

namespace fs = std::filesystem;
using namespace raster_edition;

namespace {

const Edition& edition(const char* release) {
    for (const Edition& e : RASTER_EDITIONS)
        if (std::string(e.release) == release)
            return e;
    ADD_FAILURE() << "no edition " << release;
    return RASTER_EDITIONS[0];
}

TEST(Editions, EachReleaseHasItsVersionTextAndFixedText) {
    const struct {
        const char* release;
        const wchar_t* version;
        const wchar_t* missing_text;
    } expected[] = {
        {"10", L"1.01", L"DLL not found: orvel_TQ4850_en11_32_10Res.dll"},
        {"11.0.53", L"1.01", L"DLL not found: orvel_TQ4850_en13_32_11Res.dll"},
        {"11.1.15", L"1.00", L"DLL not found: orvel_TQ4850_en14_32_11Res.dll"},
        {"12", L"1.00", L"DLL not found: orvel_TQ4850_en15_32_12Res.dll"},
    };
    ASSERT_EQ(std::size(RASTER_EDITIONS), std::size(expected));
    for (const auto& e : expected) {
        SCOPED_TRACE(e.release);
        EXPECT_STREQ(edition(e.release).version_text, e.version);
        EXPECT_STREQ(edition(e.release).resource_module_missing_text, e.missing_text);
    }
    EXPECT_STREQ(current().release, "12") << "the driver library's own edition";
}

// A file standing in for the driver module (the resource module holds no code), installed
// under a name of our choice and loaded for as long as the object lives.
class Installed_Module {
public:
    explicit Installed_Module(const fs::path& folder, const std::string& name = "orvel_TQ4850_en15_32_12.so")
        : path(folder / name) {
        fs::create_directories(folder);
        fs::copy_file(MODULE_FILE, path);
        module = LoadLibraryW(path.wstring().c_str());
    }
    ~Installed_Module() {
        if (module)
            FreeLibrary(module);
    }
    Installed_Module(const Installed_Module&) = delete;
    Installed_Module& operator=(const Installed_Module&) = delete;

    fs::path path;
    HMODULE module = nullptr;
};

std::vector<std::wstring> wide_paths(std::initializer_list<fs::path> paths) {
    std::vector<std::wstring> out;
    for (const fs::path& p : paths)
        out.push_back(p.wstring());
    return out;
}

TEST(Edition_Paths, TheResourceModuleIsSoughtWhereTheEditionKeepsIt) {
    const Temporary_Folder temporary("edition-paths");
    const Installed_Module installed(temporary.path / "drivers");
    ASSERT_NE(installed.module, nullptr);
    const fs::path drivers = temporary.path / "drivers";
    const std::vector<std::wstring> language_then_beside =
        wide_paths({drivers / "en-US" / "orvel_TQ4850_en15_32_12Res.dll", drivers / "orvel_TQ4850_en15_32_12Res.dll"});
    const std::vector<std::wstring> beside_only = wide_paths({drivers / "orvel_TQ4850_en15_32_12Res.dll"});
    ht_host::set_language(L"en-US");
    EXPECT_EQ(resource_module_paths(edition("10"), installed.module), beside_only);
    EXPECT_EQ(resource_module_paths(edition("11.0.53"), installed.module), language_then_beside);
    EXPECT_EQ(resource_module_paths(edition("11.1.15"), installed.module), language_then_beside);
    EXPECT_EQ(resource_module_paths(edition("12"), installed.module), language_then_beside);

    // Generation 10 does not follow the host's language; the others do, and with an empty
    // language they try the file beside the module twice.
    ht_host::set_language(L"");
    EXPECT_EQ(resource_module_paths(edition("10"), installed.module), beside_only);
    EXPECT_EQ(resource_module_paths(edition("12"), installed.module),
              wide_paths({drivers / "orvel_TQ4850_en15_32_12Res.dll", drivers / "orvel_TQ4850_en15_32_12Res.dll"}));
    ht_host::set_language(L"en-US");
}

// Generation 10 takes the module path up to its extension and "Res.dll" in a buffer of 260
// characters: a module path of 255 characters still gives one, 256 none.
TEST(Edition_Paths, Generation10NamesTheResourceModuleOnlyWhenItFitsItsBuffer) {
    const Temporary_Folder temporary("edition-paths");
    const std::string name = "module.so";
    for (const std::size_t module_path_length : {255u, 256u}) {
        SCOPED_TRACE(module_path_length);
        const fs::path folder = make_deep_folder(temporary.path / std::to_string(module_path_length),
                                                 module_path_length - name.size());
        const Installed_Module installed(folder, name);
        ASSERT_EQ(installed.path.string().size(), module_path_length);
        const std::vector<std::wstring> paths = resource_module_paths(edition("10"), installed.module);
        if (module_path_length == 255u)
            EXPECT_EQ(paths, wide_paths({folder / "moduleRes.dll"}));
        else
            EXPECT_TRUE(paths.empty());
    }
}

// A module whose path does not fit the start-up's buffers names no resource module at all,
// rather than parts emptied by the split that would lead into the current folder.
TEST(Edition_Paths, AModuleInADeepFolderNamesNoResourceModuleAndNoCapabilitiesFile) {
    const Temporary_Folder temporary("edition-paths");
    const fs::path deep = make_deep_folder(temporary.path);
    const Installed_Module installed(deep);
    ASSERT_NE(installed.module, nullptr);
    for (const Edition& e : RASTER_EDITIONS) {
        SCOPED_TRACE(e.release);
        EXPECT_TRUE(resource_module_paths(e, installed.module).empty());
        std::wstring path = L"unchanged";
        EXPECT_FALSE(capabilities_file_path(e, installed.path.wstring().c_str(), path));
    }
}

TEST(Edition_Paths, TheCapabilitiesFileLiesBesideTheModuleOnlyInGeneration10) {
    const std::wstring driver = L"/opt/host/drivers/orvel_TQ4850_en11_32_10.so";
    ht_host::set_language(L"de-DE");
    const struct {
        const char* release;
        const wchar_t* expected;
    } cases[] = {
        {"10", L"/opt/host/drivers/orvel_TQ4850_en11_32_10.DRC"},
        {"11.0.53", L"/opt/host/drivers/de-DE/orvel_TQ4850_en11_32_10.DRC"},
        {"11.1.15", L"/opt/host/drivers/de-DE/orvel_TQ4850_en11_32_10.DRC"},
        {"12", L"/opt/host/drivers/de-DE/orvel_TQ4850_en11_32_10.DRC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release);
        std::wstring path;
        ASSERT_TRUE(capabilities_file_path(edition(c.release), driver.c_str(), path));
        EXPECT_EQ(path, c.expected);
    }
    ht_host::set_language(L"en-US");
}

// The dialog's working folder: the temp folder in generation 12, the driver module's own
// folder (the module of the current module state) in generations 10 and 11.
class Definition_Folder : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tmpdir = getenv("TMPDIR");
        m_saved_tmpdir = tmpdir ? tmpdir : "";
        m_had_tmpdir = tmpdir != nullptr;
        m_saved_instance = AfxGetStaticModuleState()->m_hCurrentInstanceHandle;
    }
    void TearDown() override {
        if (m_had_tmpdir)
            setenv("TMPDIR", m_saved_tmpdir.c_str(), 1);
        else
            unsetenv("TMPDIR");
        AfxGetStaticModuleState()->m_hCurrentInstanceHandle = m_saved_instance;
    }

    // The folder the edition answers while the dialog runs in this program's module state,
    // whose instance is `module`.
    static std::wstring folder_with_module(const Edition& e, HMODULE module) {
        AfxGetStaticModuleState()->m_hCurrentInstanceHandle = module;
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return definition_folder(e);
    }

    Temporary_Folder m_temporary{"definition-folder"};

private:
    std::string m_saved_tmpdir;
    bool m_had_tmpdir = false;
    HINSTANCE m_saved_instance = nullptr;
};

TEST_F(Definition_Folder, IsTheTempFolderInGeneration12AndTheModulesFolderBefore) {
    const fs::path temp = m_temporary.path / "temp";
    setenv("TMPDIR", temp.c_str(), 1);
    const Installed_Module installed(m_temporary.path / "Plot" / "Drivers");
    ASSERT_NE(installed.module, nullptr);
    const std::wstring module_folder = (m_temporary.path / "Plot" / "Drivers").wstring() + L"/";
    EXPECT_EQ(folder_with_module(edition("12"), installed.module), temp.wstring() + L"/");
    EXPECT_EQ(folder_with_module(edition("11.1.15"), installed.module), module_folder);
    EXPECT_EQ(folder_with_module(edition("11.0.53"), installed.module), module_folder);
    EXPECT_EQ(folder_with_module(edition("10"), installed.module), module_folder);
}

// Paths that do not fit: never a relative folder. A module folder too long for the split is
// still the module's folder, taken from the whole path; a path cut at its buffer, a temp
// folder too long for the buffer or no module at all give no folder.
TEST_F(Definition_Folder, PathsThatDoNotFitGiveTheWholeFolderOrNone) {
    const fs::path deep = make_deep_folder(m_temporary.path / "deep");
    const Installed_Module in_deep_folder(deep);
    ASSERT_NE(in_deep_folder.module, nullptr);
    EXPECT_EQ(folder_with_module(edition("11.1.15"), in_deep_folder.module), deep.wstring() + L"/");

    fs::path very_deep = m_temporary.path / "very";
    while (very_deep.string().size() < 2048)
        very_deep /= std::string(200, 'v');
    const Installed_Module cut(very_deep);
    ASSERT_NE(cut.module, nullptr);
    EXPECT_EQ(folder_with_module(edition("10"), cut.module), L"");
    EXPECT_EQ(folder_with_module(edition("10"), nullptr), L"");

    setenv("TMPDIR", very_deep.c_str(), 1);
    EXPECT_EQ(folder_with_module(edition("12"), nullptr), L"");
}

}  // namespace
