// The file work of Export and Import apart from the dialog: the export folder of a chosen
// path and reading a chosen file for import.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/windows.h"
#include "tests/temporary_folder.h"
#include "ui/definition_transfer.h"

namespace {

TEST(ExportTargetFolder, TheFolderOfTheChosenPathWhateverNameWasTyped)
{
    EXPECT_EQ(ExportTargetFolder(L"D:\\data\\settings.px_"), std::wstring(L"D:\\data\\"));
    EXPECT_EQ(ExportTargetFolder(L"/home/user/out/my file.txt"), std::wstring(L"/home/user/out/"));
    EXPECT_EQ(ExportTargetFolder(L"orvel4850.px_"), std::wstring(L""));
    // A name longer than any file name buffer is not used, so it does not matter.
    EXPECT_EQ(ExportTargetFolder((L"/out/" + std::wstring(600, L'n')).c_str()), std::wstring(L"/out/"));
}

TEST(ExportTargetFolder, PathsBeyondTheWorkBuffersChooseNoFolder)
{
    // A directory of 255 characters fits with its zero; one more does not.
    const std::wstring directory_255 = L"/" + std::wstring(253, L'd') + L"/";
    ASSERT_EQ(directory_255.size(), 255u);
    EXPECT_EQ(ExportTargetFolder((directory_255 + L"x.px_").c_str()), directory_255);
    const std::wstring directory_256 = L"/" + std::wstring(254, L'd') + L"/";
    EXPECT_EQ(ExportTargetFolder((directory_256 + L"x.px_").c_str()), std::nullopt);

    // A path of 1,023 characters fits the path buffer; 1,024 do not, even with a short folder.
    const std::wstring path_1023 = L"/out/" + std::wstring(1018, L'n');
    ASSERT_EQ(path_1023.size(), 1023u);
    EXPECT_EQ(ExportTargetFolder(path_1023.c_str()), std::wstring(L"/out/"));
    EXPECT_EQ(ExportTargetFolder((path_1023 + L"n").c_str()), std::nullopt);
    EXPECT_EQ(ExportTargetFolder(nullptr), std::nullopt);
}

std::wstring wide(const std::filesystem::path& path)
{
    return path.wstring();
}

TEST(ReadImportFile, ReadsTheWholeFileWithATerminatingZero)
{
    Temporary_Folder folder;
    std::vector<char> text{'x'};
    ASSERT_EQ(ReadImportFile(wide(folder.write("orvel4850.px_", "<orvel>\n</orvel>\n")).c_str(), text),
              Import_Read_Result::read);
    EXPECT_EQ(std::string(text.data()), "<orvel>\n</orvel>\n");
    EXPECT_EQ(text.size(), 18u);

    ASSERT_EQ(ReadImportFile(wide(folder.write("empty.px_", "")).c_str(), text), Import_Read_Result::read);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0], '\0');
}

TEST(ReadImportFile, RefusesWhatCannotBeReadOrIsTooLarge)
{
    Temporary_Folder folder;
    std::vector<char> text;
    EXPECT_EQ(ReadImportFile(wide(folder.path / "missing.px_").c_str(), text), Import_Read_Result::cannot_read);

    // A folder opens on this system but does not read.
    std::filesystem::create_directory(folder.path / "orvel4850.px_");
    EXPECT_EQ(ReadImportFile(wide(folder.path / "orvel4850.px_").c_str(), text), Import_Read_Result::cannot_read);

    // The largest text the definitions buffer holds is read; one byte more is refused.
    EXPECT_EQ(ReadImportFile(wide(folder.write("fits.px_", std::string(24575, ' '))).c_str(), text),
              Import_Read_Result::read);
    EXPECT_EQ(ReadImportFile(wide(folder.write("big.px_", std::string(24576, ' '))).c_str(), text),
              Import_Read_Result::too_large);
    EXPECT_TRUE(text.empty());

    // Sizes whose low 32 bits look small, or whose size plus one would wrap to 0 in 32 bits.
    for (const std::uint64_t size : {0x1'0000'0010ull, 0xFFFF'FFFFull}) {
        const std::filesystem::path huge = folder.write("huge.px_", "");
        std::filesystem::resize_file(huge, size);
        EXPECT_EQ(ReadImportFile(wide(huge).c_str(), text), Import_Read_Result::too_large) << size;
        std::filesystem::remove(huge);
    }
}

// A file that delivers fewer bytes than its size said, as one that shrinks between the size
// query and the read does: a system file reports a page as its size but reads a few bytes.
constexpr const char* ShortReadingFile = "/sys/devices/system/cpu/online";

TEST(ReadImportFile, AFileThatReadsShortOfItsSizeCannotBeRead)
{
    struct stat info{};
    if (stat(ShortReadingFile, &info) != 0 || info.st_size <= 64)
        GTEST_SKIP() << "no file here reads short of its size";
    Temporary_Folder folder;
    std::filesystem::create_symlink(ShortReadingFile, folder.path / "orvel4850.px_");
    std::vector<char> text;
    EXPECT_EQ(ReadImportFile(wide(folder.path / "orvel4850.px_").c_str(), text), Import_Read_Result::cannot_read);
    EXPECT_TRUE(text.empty());
}

}  // namespace
