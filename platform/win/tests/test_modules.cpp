/*
 * Checks the module layer of the Windows-style platform on this system: loading a shared object by
 * full, relative or bare name, reference counting through LoadLibraryW and FreeLibrary, export
 * lookup, file-name reporting, string, bitmap and version resources, and the message box sink.
 * Most tests load the module at TEST_MODULE_PATH, whose export answers 42 and whose resources they
 * read back. Tests that need other files write them into a Temp_Folder. Tests that change the
 * program path, the current folder or the message box sink set it back before any assertion could
 * end them, so later tests start from the default state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win/windows.h"
#include "tests/temporary_folder.h"

namespace {

// Wide form of the module path for the wide Windows calls; the UTF-8 TEST_MODULE_PATH itself is
// still passed straight to the std::filesystem calls.
const std::wstring TEST_MODULE = win::from_utf8(TEST_MODULE_PATH);

// A temporary folder whose files the module functions are given by wide path.
class Temp_Folder : public Temporary_Folder {
public:
    Temp_Folder() : Temporary_Folder("win-modules") {}
    // Writes the bytes to a file of that name in the folder and answers the file's path as a wide
    // string, ready for the wide module functions.
    std::wstring file(const char* name, const std::string& bytes) const { return write(name, bytes).wstring(); }
};

// Loading the same file twice answers the same handle, and each load needs its own FreeLibrary:
// after two frees the module is gone, so a third free of the same handle fails.
TEST(Modules, LoadCountsReferencesAndBindsExports) {
    HMODULE first = LoadLibraryW(TEST_MODULE.c_str());
    ASSERT_NE(first, nullptr);
    HMODULE second = LoadLibraryW(TEST_MODULE.c_str());
    EXPECT_EQ(first, second);
    // The export is declared extern "C" in the test module, so it is found under its plain name
    // and called with its own signature, int().
    auto answer = reinterpret_cast<int (*)()>(GetProcAddress(first, "test_module_answer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(GetProcAddress(first, "no_such_export"), nullptr);
    // A missing export is told apart by the last error, ERROR_PROC_NOT_FOUND, as well as by the
    // null answer.
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_FALSE(FreeLibrary(first));  // no longer loaded
}

// A bare file name is looked for beside the program path set with win::set_program_path, not
// beside the running test program; plothost itself never has to exist, only its folder.
TEST(Modules, ABareNameIsFoundInTheProgramsFolder) {
    Temp_Folder folder;
    std::filesystem::copy_file(TEST_MODULE_PATH, folder.path / "picker.dll");
    EXPECT_EQ(LoadLibraryW(L"picker.dll"), nullptr);  // not beside this test program
    win::set_program_path((folder.path / "plothost").wstring());
    HMODULE module = LoadLibraryW(L"picker.dll");
    // Put back before the assertion below, so a failure cannot leave later tests with this program
    // path.
    win::set_program_path(L"");
    ASSERT_NE(module, nullptr);
    wchar_t path[1024];
    const DWORD length = GetModuleFileNameW(module, path, 1024);
    // The module is named by the full path of the file that was found, not by the bare name it was
    // loaded with.
    EXPECT_EQ(std::wstring(path, length), (folder.path / "picker.dll").wstring());
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(Modules, MissingOrDamagedFilesDoNotLoad) {
    Temp_Folder folder;
    EXPECT_EQ(LoadLibraryW(L"/no/such/module.so"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    // The 18 bytes are the 17 characters of the literal plus its closing zero: they begin like an
    // ELF file but end long before a full header, which gives ERROR_BAD_EXE_FORMAT rather than
    // ERROR_MOD_NOT_FOUND.
    const std::wstring garbage = folder.file("garbage.dll", std::string("\x7f" "ELF\x02\x01 not really", 18));
    EXPECT_EQ(LoadLibraryW(garbage.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);
    EXPECT_EQ(LoadLibraryW(folder.path.wstring().c_str()), nullptr);  // a folder
    EXPECT_EQ(LoadLibraryW(L""), nullptr);
}

TEST(Modules, FileNameIsCutToTheBufferAndAnswersTheBufferSize) {
    HMODULE module = LoadLibraryW(TEST_MODULE.c_str());
    ASSERT_NE(module, nullptr);
    // One place more than the path, for the closing zero, so the whole path fits and its length
    // without the zero is answered.
    std::vector<wchar_t> buffer(TEST_MODULE.size() + 1);
    EXPECT_EQ(GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size())), TEST_MODULE.size());
    EXPECT_EQ(std::wstring(buffer.data()), TEST_MODULE);
    wchar_t small[8];
    // With 8 places the answer is the buffer size, 8, together with ERROR_INSUFFICIENT_BUFFER; the
    // last place holds the zero, so 7 characters of the path are left.
    EXPECT_EQ(GetModuleFileNameW(module, small, 8), 8u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::wstring(small), TEST_MODULE.substr(0, 7));
    FreeLibrary(module);
}

// A module loaded by a relative path or a bare file name is found in the current folder and
// named by its full path afterwards, so that paths built from its name stay put when the
// current folder changes.
TEST(Modules, ARelativePathIsFoundInTheCurrentFolderAndTheModuleKnowsItsFullPath) {
    Temp_Folder folder;
    std::filesystem::create_directories(folder.path / "sub");
    std::filesystem::copy_file(TEST_MODULE_PATH, folder.path / "sub" / "relative.so");
    // The current folder is put back before the first assertion, so a failure cannot leave later
    // tests running inside the temporary folder.
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(folder.path / "sub");
    HMODULE bare = LoadLibraryW(L"relative.so");
    std::filesystem::current_path(folder.path);
    HMODULE relative = LoadLibraryW(L"sub/relative.so");
    std::filesystem::current_path(saved);
    ASSERT_NE(bare, nullptr);
    // The same file reached from another current folder by another relative path must answer the
    // same handle.
    EXPECT_EQ(relative, bare);
    wchar_t name[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(bare, name, MAX_PATH), 0u);
    EXPECT_EQ(std::wstring(name), (folder.path / "sub" / "relative.so").wstring());
    FreeLibrary(relative);
    FreeLibrary(bare);
}

// With a program path set, GetModuleFileNameW for the null module answers that path instead of the
// real executable's; setting the empty path brings the real one back.
TEST(Modules, TheProgramPathCanStandInForAnotherInstallation) {
    wchar_t buffer[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, buffer, MAX_PATH), 0u);
    const std::wstring real(buffer);
    win::set_program_path(L"/opt/host/bin/plothost");
    GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    EXPECT_STREQ(buffer, L"/opt/host/bin/plothost");
    win::set_program_path(L"");
    GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    EXPECT_EQ(std::wstring(buffer), real);
}

// LoadStringW answers the number of characters copied, without the zero; an id the module lacks
// answers 0 and leaves an empty string.
TEST(Resources, StringsAreReadFromTheModulesResourceSection) {
    HMODULE module = LoadLibraryW(TEST_MODULE.c_str());
    ASSERT_NE(module, nullptr);
    wchar_t text[64];
    EXPECT_EQ(LoadStringW(module, 1, text, 64), 5);
    EXPECT_STREQ(text, L"first");
    EXPECT_EQ(LoadStringW(module, 2, text, 64), 9);
    EXPECT_STREQ(text, L"Gr\u00fc\u00dfe \u2013 \u20ac");
    EXPECT_EQ(LoadStringW(module, 3, text, 64), 0);  // no such string: empty
    EXPECT_STREQ(text, L"");
    // Seven places hold six characters and the zero, so string 40000 is cut to "a long" and 6 is
    // answered.
    wchar_t small[7];
    EXPECT_EQ(LoadStringW(module, 40000, small, 7), 6);  // cut to the buffer
    EXPECT_STREQ(small, L"a long");
    // find_resource answers the raw bytes and their count; they are compared by that count, not
    // read up to a zero.
    win::Resource bitmap = win::find_resource(module, RT_BITMAP, 7);
    ASSERT_NE(bitmap.data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bitmap.data), bitmap.size), "BM-test-bytes");
    FreeLibrary(module);
}

TEST(Resources, VersionTranslationsComeBackInOrder) {
    // The handle starts at 1 so that the test sees GetFileVersionInfoSizeW set it to 0.
    DWORD handle = 1;
    const DWORD size = GetFileVersionInfoSizeW(TEST_MODULE.c_str(), &handle);
    ASSERT_GT(size, 0u);
    EXPECT_EQ(handle, 0u);
    std::vector<unsigned char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(TEST_MODULE.c_str(), 0, size, block.data()));
    void* translations = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &translations, &length));
    // 8 bytes are two DWORD translation entries, expected in the order the module lists them.
    ASSERT_EQ(length, 8u);
    const auto* entries = static_cast<const DWORD*>(translations);
    EXPECT_EQ(entries[0], 0x04B00409u);
    EXPECT_EQ(entries[1], 0x04E40407u);
    // The test module's version block has no StringFileInfo part, so that query fails.
    EXPECT_FALSE(VerQueryValueW(block.data(), L"\\StringFileInfo", &translations, &length));
}

// Plain text, a header cut after 7 bytes, the first half of the real module and a missing path
// must all answer a size of 0 instead of failing in some other way.
TEST(Resources, FilesWithoutOrWithDamagedResourcesAnswerNothing) {
    Temp_Folder folder;
    const std::wstring text_file = folder.file("plain.txt", "not a module at all");
    const std::wstring truncated = folder.file("cut.dll", std::string("\x7f" "ELF\x02\x01\x01", 7));
    std::ifstream real(TEST_MODULE_PATH, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(real)), std::istreambuf_iterator<char>());
    const std::wstring half = folder.file("half.dll", bytes.substr(0, bytes.size() / 2));
    for (const std::wstring& path : {text_file, truncated, half, std::wstring(L"/no/such/file")}) {
        DWORD handle = 0;
        EXPECT_EQ(GetFileVersionInfoSizeW(path.c_str(), &handle), 0u);
    }
    // A null handle pointer is accepted here; the module at PLAIN_MODULE_PATH loads as a module
    // but carries no version resource.
    EXPECT_EQ(GetFileVersionInfoSizeW(win::from_utf8(PLAIN_MODULE_PATH).c_str(), nullptr), 0u);  // ELF without resources
}

TEST(MessageBoxes, GoToTheSinkThatIsSet) {
    std::vector<win::Message_Box> seen;
    // set_message_box_sink answers the sink it replaces, so the test can put that one back; this
    // sink records every box and answers IDCANCEL.
    auto previous = win::set_message_box_sink([&](const win::Message_Box& box) {
        seen.push_back(box);
        return IDCANCEL;
    });
    EXPECT_EQ(MessageBoxW(nullptr, L"text", L"caption", MB_ICONERROR), IDCANCEL);
    // Put back before the size assertion, so a failure cannot leave this sink catching later
    // boxes.
    win::set_message_box_sink(previous);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, L"text");
    EXPECT_EQ(seen[0].caption, L"caption");
    EXPECT_EQ(seen[0].type, MB_ICONERROR);
}

}  // namespace
