#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/win/windows.h"

namespace {

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/win-files-XXXXXX";
        folder = mkdtemp(pattern);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::wstring path(const char* name) const { return win::from_utf8(folder + "/" + name); }

    std::string folder;
};

TEST_F(Files, WriteThenReadBackWithSizeAndSeek) {
    HANDLE file = CreateFileW(path("a.txt").c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "hello world", 11, &written, nullptr));
    EXPECT_EQ(written, 11u);
    EXPECT_EQ(GetFileSize(file, nullptr), 11u);
    EXPECT_EQ(SetFilePointer(file, 6, nullptr, FILE_BEGIN), 6u);
    char buffer[16] = {};
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "world");  // a short read at the end is success
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(read, 0u);
    EXPECT_TRUE(CloseHandle(file));
}

TEST_F(Files, DispositionsFollowTheSystem) {
    EXPECT_EQ(CreateFileW(path("missing").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    HANDLE created = CreateFileW(path("new").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(created, INVALID_HANDLE_VALUE);
    CloseHandle(created);
    EXPECT_EQ(CreateFileW(path("new").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(CreateFileW(win::from_utf8(folder).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);  // a folder is not a file
}

TEST_F(Files, StaleAndForeignHandlesAreRefused) {
    HANDLE file = CreateFileW(path("b").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_TRUE(CloseHandle(file));
    int not_a_file = 0;
    DWORD n = 0;
    EXPECT_FALSE(WriteFile(INVALID_HANDLE_VALUE, "x", 1, &n, nullptr));
    EXPECT_FALSE(WriteFile(&not_a_file, "x", 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GetFileSize(nullptr, nullptr), INVALID_FILE_SIZE);
    EXPECT_FALSE(CloseHandle(nullptr));
}

TEST_F(Files, AFullDiskIsAFailedWriteWithTheCountWritten) {
    HANDLE full = CreateFileW(L"/dev/full", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (full == INVALID_HANDLE_VALUE)
        GTEST_SKIP() << "no /dev/full";
    DWORD written = 99;
    EXPECT_FALSE(WriteFile(full, "data", 4, &written, nullptr));
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(GetLastError(), ERROR_WRITE_FAULT);
    CloseHandle(full);
}

TEST_F(Files, CopyKeepsTheBytesAndHonoursFailIfExists) {
    HANDLE file = CreateFileW(path("src").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    std::string big(200000, 'q');
    DWORD written = 0;
    WriteFile(file, big.data(), static_cast<DWORD>(big.size()), &written, nullptr);
    CloseHandle(file);
    ASSERT_TRUE(CopyFileW(path("src").c_str(), path("dst").c_str(), TRUE));
    EXPECT_EQ(std::filesystem::file_size(folder + "/dst"), big.size());
    EXPECT_FALSE(CopyFileW(path("src").c_str(), path("dst").c_str(), TRUE));
    EXPECT_TRUE(CopyFileW(path("src").c_str(), path("dst").c_str(), FALSE));
    EXPECT_FALSE(CopyFileW(path("absent").c_str(), path("dst2").c_str(), FALSE));
    EXPECT_FALSE(std::filesystem::exists(folder + "/dst2"));
}

TEST_F(Files, TempPathEndsWithASeparator) {
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH, buffer);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(buffer[length - 1], L'/');
}

}  // namespace
