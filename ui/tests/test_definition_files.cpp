// The file calls of the Custom Properties dialog, on real files.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/file_size_limit.h"
#include "ui/definition_files.h"

namespace {

class DefinitionFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/definition_files_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }

    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string Path(const std::string& name) const { return m_folder + "/" + name; }
    std::wstring WidePath(const std::string& name) const
    {
        const std::string path = Path(name);
        return std::wstring(path.begin(), path.end());
    }

    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string Contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string m_folder;
};

TEST_F(DefinitionFiles, WrittenFileReadsBackWholly)
{
    const std::wstring path = WidePath("orvel4850.px_");
    const std::string text = "<orvel>\n</orvel>\n";

    EXPECT_EQ(FileReplaceAll(path.c_str(), text.data(), static_cast<DWORD>(text.size())), text.size());
    EXPECT_EQ(Contents(Path("orvel4850.px_")), text);

    HANDLE in = FileOpenRead(path.c_str());
    ASSERT_NE(in, INVALID_HANDLE_VALUE);
    EXPECT_EQ(FileGetSize(in), text.size());
    char buffer[64] = {};
    EXPECT_EQ(FileReadAll(in, buffer, static_cast<DWORD>(text.size())), text.size());
    EXPECT_EQ(std::string(buffer), text);
    FileClose(in);
}

// A read that does not give every byte asked for, or that fails, gives 0.
TEST_F(DefinitionFiles, ShortAndFailedReadsGiveZero)
{
    const std::wstring path = WidePath("orvel4850.px_");
    ASSERT_EQ(FileReplaceAll(path.c_str(), "abc", 3), 3u);

    HANDLE in = FileOpenRead(path.c_str());
    ASSERT_NE(in, INVALID_HANDLE_VALUE);
    char buffer[16] = {};
    EXPECT_EQ(FileReadAll(in, buffer, 10), 0u);  // only 3 bytes there
    FileClose(in);
    EXPECT_EQ(FileReadAll(in, buffer, 3), 0u);  // a closed handle
    EXPECT_EQ(FileReadAll(INVALID_HANDLE_VALUE, buffer, 3), 0u);
}

// The file is replaced whole and nothing else stays in its folder.
TEST_F(DefinitionFiles, ReplacingLeavesOnlyTheNewFile)
{
    const std::wstring path = WidePath("orvel4850.px_");
    std::ofstream(Path("orvel4850.px_")) << "a much longer text than the next one";
    EXPECT_EQ(FileReplaceAll(path.c_str(), "new", 3), 3u);
    EXPECT_EQ(Contents(Path("orvel4850.px_")), "new");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"orvel4850.px_"});
}

TEST_F(DefinitionFiles, MissingFileOrFolderFails)
{
    EXPECT_EQ(FileOpenRead(WidePath("orvel4850.px_").c_str()), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FileReplaceAll(WidePath("no-folder/orvel4850.px_").c_str(), "x", 1), 0u);
    EXPECT_FALSE(FileReplaceWithCopy(WidePath("absent").c_str(), WidePath("orvel4850.px_").c_str()));
    EXPECT_TRUE(FolderEntries().empty());
}

// A pipe, a socket or a device is no file to read definitions from: refused at once, where
// opening a FIFO for reading would wait for a writer that never comes.
TEST_F(DefinitionFiles, OnlyFilesOnADiskOpenForReading)
{
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", Path("device"));
    const int socket_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", Path("socket").c_str());
    ASSERT_EQ(::bind(socket_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    for (const char* name : {"fifo", "device", "socket"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FileOpenRead(WidePath(name).c_str()), INVALID_HANDLE_VALUE);
    }
    ::close(socket_fd);
}

// A link where the file stands is replaced, never written through, also when it dangles.
TEST_F(DefinitionFiles, ALinkInThePlaceIsReplacedNotFollowed)
{
    std::ofstream(Path("kept")) << "someone's file";
    for (const char* pointing_to : {"kept", "created-through-link"}) {
        SCOPED_TRACE(pointing_to);
        std::filesystem::remove(Path("orvel4850.px_"));
        std::filesystem::create_symlink(Path(pointing_to), Path("orvel4850.px_"));
        EXPECT_EQ(FileReplaceAll(WidePath("orvel4850.px_").c_str(), "defaults", 8), 8u);
        EXPECT_FALSE(std::filesystem::is_symlink(Path("orvel4850.px_")));
        EXPECT_EQ(Contents(Path("orvel4850.px_")), "defaults");
    }
    EXPECT_EQ(Contents(Path("kept")), "someone's file");
    EXPECT_FALSE(std::filesystem::exists(Path("created-through-link")));
}

// A write that fails part-way (here: past the process's file size limit, as on a full disk)
// leaves the earlier file whole and no new file beside it.
TEST_F(DefinitionFiles, AFailedReplaceKeepsTheEarlierFile)
{
    const std::string earlier(5000, 'e');
    std::ofstream(Path("orvel4850.px_")) << earlier;
    std::ofstream(Path("source")) << std::string(6000, 's');
    const std::string larger(6000, 'n');
    {
        File_Size_Limit limit(4096);
        EXPECT_EQ(FileReplaceAll(WidePath("orvel4850.px_").c_str(), larger.data(), 6000), 0u);
        EXPECT_FALSE(FileReplaceWithCopy(WidePath("source").c_str(), WidePath("orvel4850.px_").c_str()));
    }
    EXPECT_EQ(Contents(Path("orvel4850.px_")), earlier);
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"orvel4850.px_", "source"}));
}

TEST_F(DefinitionFiles, ACopyReplacesTheTargetWhole)
{
    std::ofstream(Path("source")) << "exported";
    std::ofstream(Path("orvel4850.px_")) << "an older, longer export";
    EXPECT_TRUE(FileReplaceWithCopy(WidePath("source").c_str(), WidePath("orvel4850.px_").c_str()));
    EXPECT_EQ(Contents(Path("orvel4850.px_")), "exported");
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"orvel4850.px_", "source"}));
}

}  // namespace
