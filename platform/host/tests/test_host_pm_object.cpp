/*
 * Tests PM_Object, the reader of DRC text files, and the PM_Iterator it creates. load parses a
 * file written into the test folder into a tree of nodes, properties and aliases; getPropertySize,
 * GetProperty and newIterator then address them by paths split at the separator given to load.
 * Failures are thrown as a heap HT_Exception pointer the catcher must delete, or as HT_Error by
 * value when that object itself cannot be allocated. A failed load keeps the previous tree, and an
 * iterator stays usable after its reader is deleted. extract_compound_str_ex splits a value at its
 * first bar.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/host/ht_exception.h"
#include "platform/host/pm_object.h"
#include "platform/host/tests/drc_test_files.h"
#include "platform/host/tests/host_balance.h"

class Host_PM_Object_Test : public Host_Balance {
protected:
    // Loads `bytes` as a DRC file; the thrown error (by pointer) is answered, or null.
    std::unique_ptr<HT_Exception> load_error(PM_Object& reader, const std::string& bytes) {
        // Every call writes over the same case.DRC, replacing the previous test's file.
        const auto path = write_test_file(drc_test_folder() / "case.DRC", bytes);
        try {
            // Errors arrive as pointers; the unique_ptr takes ownership so each one is freed.
            reader.load(wide(path).c_str(), PM_Object::FILE_TYPE_DRC, L"\\");
        } catch (HT_Exception* error) {
            return std::unique_ptr<HT_Exception>(error);
        }
        return nullptr;
    }

    std::wstring property(const PM_Object& reader, const wchar_t* path) {
        // The size is in bytes with the terminator counted, -1 asking for the whole value; halving
        // it gives at least as many elements as needed, and the extra one guarantees a final zero.
        const std::int32_t size = reader.getPropertySize(path, -1);
        std::vector<wchar_t> buffer(static_cast<std::size_t>(size) / 2 + 1, L'\0');
        reader.GetProperty(path, buffer.data(), size, -1);
        return buffer.data();
    }

    // Built with a null argument; each test loads its own file into it.
    PM_Object reader{nullptr};
};

TEST_F(Host_PM_Object_Test, ReadsTheSampleTheWayTheDriverDoes) {
    ASSERT_EQ(load_error(reader, sample_drc_text()), nullptr);
    // The sample's directory has exactly one child, reported as content.
    std::unique_ptr<PM_Iterator> iterator(reader.newIterator(L"\\DPIA_directory", 1));
    ASSERT_TRUE(iterator);
    HT_String name;
    int type = 0;
    ASSERT_TRUE(iterator->nextNode(name, type));
    EXPECT_STREQ(name.text(), L"ORVEL_TQ4850");
    EXPECT_EQ(type, PM_Iterator::NODE_TYPE_CONTENT);
    EXPECT_FALSE(iterator->nextNode(name, type));

    const wchar_t* descriptor = L"\\DPIA_directory\\ORVEL_TQ4850\\descriptor";
    const std::wstring expected = L"ORVEL TQ4850 Series|ORVEL TQ4850";
    // The size is the text's length plus one terminator, times sizeof(wchar_t).
    EXPECT_EQ(reader.getPropertySize(descriptor, -1), static_cast<std::int32_t>((expected.size() + 1) * sizeof(wchar_t)));
    EXPECT_EQ(property(reader, descriptor), expected);
    HT_String family, model;
    // The descriptor value holds family and model separated by a bar.
    ASSERT_TRUE(extract_compound_str_ex(property(reader, descriptor).c_str(), family, model));
    EXPECT_STREQ(family.text(), L"ORVEL TQ4850 Series");
    EXPECT_STREQ(model.text(), L"ORVEL TQ4850");
}

TEST_F(Host_PM_Object_Test, PropertyQueriesStayInsideTheirBuffers) {
    // One property with six characters and one with an empty value.
    ASSERT_EQ(load_error(reader, "DRC 1\nnode {\n  text = abcdef\n  empty =\n}\n"), nullptr);
    wchar_t buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    // Room for three characters and the terminator: cut, terminated, nothing beyond.
    EXPECT_FALSE(reader.GetProperty(L"node\\text", buffer, 4 * sizeof(wchar_t), -1));
    EXPECT_STREQ(buffer, L"abc");
    EXPECT_EQ(buffer[4], L'#');
    EXPECT_FALSE(reader.GetProperty(L"node\\text", buffer, 3, -1));  // below one character
    EXPECT_FALSE(reader.GetProperty(L"node\\text", nullptr, 64, -1));
    EXPECT_FALSE(reader.GetProperty(L"node\\text", buffer, sizeof buffer, 0));  // only the whole value
    // Index 2 on this property answers size 0.
    EXPECT_EQ(reader.getPropertySize(L"node\\text", 2), 0);
    EXPECT_EQ(reader.getPropertySize(L"node\\missing", -1), 0);
    EXPECT_EQ(reader.getPropertySize(L"\\missing\\text", -1), 0);
    // An empty value still counts one terminator, and reads back successfully as an empty string.
    EXPECT_EQ(reader.getPropertySize(L"node\\empty", -1), static_cast<std::int32_t>(sizeof(wchar_t)));
    EXPECT_TRUE(reader.GetProperty(L"node\\empty", buffer, sizeof buffer, -1));
    EXPECT_STREQ(buffer, L"");
}

TEST_F(Host_PM_Object_Test, NodeTypesAndAliases) {
    // Children report type 1 for a node with properties, 2 for an empty node and 3 for an alias
    // written with ->.
    ASSERT_EQ(load_error(reader, "DRC 1\nroot {\n full {\n  p = 1\n }\n empty {\n }\n other -> \\root\\full\n}\n"),
              nullptr);
    std::unique_ptr<PM_Iterator> iterator(reader.newIterator(L"\\root", 1));
    ASSERT_TRUE(iterator);
    const std::vector<std::pair<std::wstring, int>> expected{{L"full", 1}, {L"empty", 2}, {L"other", 3}};
    for (const auto& [expected_name, expected_type] : expected) {
        HT_String name;
        int type = 0;
        ASSERT_TRUE(iterator->nextNode(name, type));
        EXPECT_STREQ(name.text(), expected_name.c_str());
        EXPECT_EQ(type, expected_type);
    }
    EXPECT_EQ(reader.getPropertySize(L"\\root\\other\\p", -1), 0);  // aliases are not followed
    // Iterating an alias, a missing node, or with a second argument of 2 answers null.
    EXPECT_FALSE(reader.newIterator(L"\\root\\other", 1));
    EXPECT_FALSE(reader.newIterator(L"\\root\\none", 1));
    EXPECT_FALSE(reader.newIterator(L"\\root", 2));
}

TEST_F(Host_PM_Object_Test, IteratorOutlivesItsReaderAndAllocationFailureGivesNull) {
    auto* owner = new PM_Object(nullptr);
    ASSERT_TRUE(owner);
    ASSERT_EQ(load_error(*owner, sample_drc_text()), nullptr);
    // newIterator's first allocation fails, and it answers null instead of throwing.
    ht_test::arm_allocation_failure(1);
    EXPECT_EQ(owner->newIterator(L"\\media", 1), nullptr);
    ht_test::disarm_allocation_failure();
    std::unique_ptr<PM_Iterator> iterator(owner->newIterator(L"\\media", 1));
    // The reader is deleted before the iterator is used; the iterator must keep working without
    // it.
    delete owner;
    HT_String name;
    int type = 0;
    ASSERT_TRUE(iterator->nextNode(name, type));
    EXPECT_STREQ(name.text(), L"descriptions");
}

TEST_F(Host_PM_Object_Test, DamagedFilesThrowAFormatErrorByPointer) {
    // Forty nested opens, built in a lambda so the case table can hold it as a constant.
    const std::string deep = [] {
        std::string text = "DRC 1\n";
        for (int i = 0; i < 40; ++i)
            text += "n" + std::to_string(i) + " {\n";
        return text;
    }();
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each row must be refused with HT_ERROR_FILE_FORMAT, the label PM_Object::load and a detail
    // starting with "line ".
    const Case cases[] = {
        {"empty file", ""},
        {"no header", "DPIA_directory {\n}\n"},
        {"wrong version", "DRC 2\n"},
        {"truncated inside a node", "DRC 1\nDPIA_directory {\n  x {\n    descriptor = \"a|b\"\n"},
        {"unterminated text", "DRC 1\na = \"abc\n"},
        {"text followed by junk", "DRC 1\na = \"abc\" def\n"},
        {"unknown escape", "DRC 1\na = \"\\q\"\n"},
        {"close without open", "DRC 1\n}\n"},
        {"statement without name", "DRC 1\n= 4\n"},
        {"name without operator", "DRC 1\nname value\n"},
        {"duplicate name", "DRC 1\na = 1\na = 2\n"},
        {"node and property of one name", "DRC 1\na {\n}\na = 1\n"},
        {"alias without target", "DRC 1\na ->\n"},
        {"NUL byte", std::string("DRC 1\na = x\0y\n", 13)},
        {"invalid UTF-8", "DRC 1\na = \xC3\x28\n"},
        {"overlong UTF-8", "DRC 1\na = \xC0\xAF\n"},
        {"surrogate in UTF-8", "DRC 1\na = \xED\xA0\x80\n"},
        {"truncated UTF-8", "DRC 1\na = \xE2\x82"},
        {"binary garbage", std::string("\x7F" "ELF\x02\x01\x01\x00\x00\xFF\xFE\x80", 12)},
        {"too deep", deep},
        {"value too long", "DRC 1\na = " + std::string(70000, 'x') + "\n"},
        {"file too large", "DRC 1\n# " + std::string(5u << 20, 'x') + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<HT_Exception> error = load_error(reader, c.bytes);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->id(), HT_ERROR_FILE_FORMAT);
        EXPECT_STREQ(error->ansi_label(), "PM_Object::load");
        // rfind from position 0 answers 0 only when the detail starts with "line ".
        EXPECT_EQ(std::wstring(error->detail()).rfind(L"line ", 0), 0u) << error->detail();
    }
}

TEST_F(Host_PM_Object_Test, FailedLoadKeepsThePreviousTree) {
    ASSERT_EQ(load_error(reader, sample_drc_text()), nullptr);
    // The second, truncated load must fail while the sample tree from the first stays readable.
    ASSERT_NE(load_error(reader, "DRC 1\nbroken {\n"), nullptr);
    EXPECT_GT(reader.getPropertySize(L"\\DPIA_directory\\ORVEL_TQ4850\\info", -1), 0);
}

TEST_F(Host_PM_Object_Test, MissingFileUnknownTypeAndBadSeparator) {
    struct Case {
        const char* what;
        std::wstring path;
        int file_type;
        const wchar_t* separator;
        std::int32_t id;
    };
    const std::wstring sample = wide(write_test_file(drc_test_folder() / "ok.DRC", sample_drc_text()));
    // Type 5 loads the sample elsewhere in this file, so in the first three rows only the path is
    // at fault; the last three use the good sample and fail on type or separator alone.
    const Case cases[] = {
        {"missing file", wide(drc_test_folder() / "missing.DRC"), 5, L"\\", HT_ERROR_FILE_OPEN},
        {"folder", wide(drc_test_folder()), 5, L"\\", HT_ERROR_FILE_OPEN},
        {"empty path", L"", 5, L"\\", HT_ERROR_FILE_OPEN},
        {"other file type", sample, 4, L"\\", HT_ERROR_FILE_TYPE},
        {"null separator", sample, 5, nullptr, HT_ERROR_FILE_TYPE},
        {"long separator", sample, 5, L"\\\\", HT_ERROR_FILE_TYPE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            reader.load(c.path.c_str(), c.file_type, c.separator);
            ADD_FAILURE() << "loaded";
        } catch (HT_Exception* error) {
            EXPECT_EQ(error->id(), c.id);
            // Each thrown pointer is freed here.
            delete error;
        }
    }
}

TEST_F(Host_PM_Object_Test, AcceptsBackslashesInFilePaths) {
    const std::wstring path = wide(write_test_file(drc_test_folder() / "sub" / "back.DRC", sample_drc_text()));
    std::wstring windows_style = path;
    // Replaces the last slash with a backslash, so sub/back.DRC is written sub\back.DRC, which
    // load must still open.
    const std::size_t last = windows_style.rfind(L'/');
    windows_style[last] = L'\\';
    EXPECT_TRUE(reader.load(windows_style.c_str(), 5, L"\\"));
}

TEST_F(Host_PM_Object_Test, ErrorObjectThatCannotBeAllocatedIsThrownByValue) {
    // The first allocation would be the error object; when it fails, load throws HT_Error by value
    // instead of a pointer.
    ht_test::arm_allocation_failure(1);
    try {
        reader.load(wide(drc_test_folder() / "missing.DRC").c_str(), 5, L"\\");
        FAIL() << "loaded";
    } catch (const HT_Error& error) {
        EXPECT_EQ(error.id(), HT_ERROR_MEMORY_ALLOCATION);
    }
}

TEST(Host_Compound_Text, SplitsAtTheFirstBar) {
    struct Case {
        const wchar_t* text;
        bool splits;
        const wchar_t* first;
        const wchar_t* second;
    };
    // Splits at the first bar only, so a|b|c gives a and b|c; with no bar, empty text or null it
    // answers false and leaves both outputs empty.
    const Case cases[] = {
        {L"family|model", true, L"family", L"model"},
        {L"|model", true, L"", L"model"},
        {L"family|", true, L"family", L""},
        {L"a|b|c", true, L"a", L"b|c"},
        {L"no bar", false, L"", L""},
        {L"", false, L"", L""},
        {nullptr, false, L"", L""},
    };
    for (const Case& c : cases) {
        // Both outputs start as "old" so a row expecting empty text proves they were overwritten.
        HT_String first(L"old"), second(L"old");
        EXPECT_EQ(extract_compound_str_ex(c.text, first, second), c.splits);
        EXPECT_STREQ(first.text(), c.first);
        EXPECT_STREQ(second.text(), c.second);
    }
}
