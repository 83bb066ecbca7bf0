// The file calls of the Custom Properties dialog, on real files.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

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

    void TearDown() override
    {
        std::remove(Path("orvel4850.px_").c_str());
        ::rmdir(m_folder.c_str());
    }

    std::string Path(const std::string& name) const { return m_folder + "/" + name; }
    std::wstring WidePath(const std::string& name) const
    {
        const std::string path = Path(name);
        return std::wstring(path.begin(), path.end());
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

    HANDLE out = FileCreateWrite(path.c_str());
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    EXPECT_EQ(FileWriteAll(out, text.data(), static_cast<DWORD>(text.size())), text.size());
    FileClose(out);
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
    HANDLE out = FileCreateWrite(path.c_str());
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    FileWriteAll(out, "abc", 3);
    FileClose(out);

    HANDLE in = FileOpenRead(path.c_str());
    ASSERT_NE(in, INVALID_HANDLE_VALUE);
    char buffer[16] = {};
    EXPECT_EQ(FileReadAll(in, buffer, 10), 0u);  // only 3 bytes there
    FileClose(in);
    EXPECT_EQ(FileReadAll(in, buffer, 3), 0u);  // a closed handle
    EXPECT_EQ(FileReadAll(INVALID_HANDLE_VALUE, buffer, 3), 0u);
}

TEST_F(DefinitionFiles, CreateEmptiesAnExistingFile)
{
    const std::wstring path = WidePath("orvel4850.px_");
    std::ofstream(Path("orvel4850.px_")) << "a much longer text than the next one";
    HANDLE out = FileCreateWrite(path.c_str());
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    FileWriteAll(out, "new", 3);
    FileClose(out);
    EXPECT_EQ(Contents(Path("orvel4850.px_")), "new");
}

TEST_F(DefinitionFiles, MissingFileOrFolderGivesTheInvalidHandle)
{
    EXPECT_EQ(FileOpenRead(WidePath("orvel4850.px_").c_str()), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FileCreateWrite(WidePath("no-folder/orvel4850.px_").c_str()), INVALID_HANDLE_VALUE);
}

}  // namespace
