// Finding elements, validating a text and reading its values.

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ui/definition_format.h"
#include "ui/definition_scanner.h"
#include "ui/definition_text.h"
#include "ui/definition_validation.h"
#include "ui/tests/definition_text_test_support.h"

namespace {

// One search case: the start offset and the expected result, 0 when found and -1 when not, with
// begin and end the offsets of the inner text, from just past the open tag to the start of the
// close tag.
struct Find_Case {
    const char* name;
    const char* text;
    const char* open;
    const char* close;
    int start;
    int result;
    int begin;
    int end;
};

// A value no case expects, so a failed search can be seen to leave begin and end unwritten.
constexpr int Untouched = 77;

// In "junk<a> x </a>junk" the open tag ends at 7 and the close tag starts at 10. In
// "<a><a>x</a></a>" the first close tag ends the element, giving 3 to 7. Start 1 passes the first
// open tag, so the second element's "y" at 11 to 12 is found. Tags match byte for byte, and a
// start that is negative or not before the end of the text fails.
constexpr Find_Case FindCases[] = {
    {"plain element",                  "<a>x</a>",          "<a>", "</a>",  0,  0,        3,         4},
    {"text around is skipped",         "junk<a> x </a>junk", "<a>", "</a>", 0,  0,        7,        10},
    {"empty inner text",               "<a></a>",           "<a>", "</a>",  0,  0,        3,         3},
    {"nested same name ends early",    "<a><a>x</a></a>",   "<a>", "</a>",  0,  0,        3,         7},
    {"start skips the first element",  "<a>x</a><a>y</a>",  "<a>", "</a>",  1,  0,       11,        12},
    {"close tag only before open tag", "</a><a>x",          "<a>", "</a>",  0, -1, Untouched, Untouched},
    {"open tag at the very end",       "x<a>",              "<a>", "</a>",  0, -1, Untouched, Untouched},
    {"tags compare case",              "<A>x</A>",          "<a>", "</a>",  0, -1, Untouched, Untouched},
    {"start at the end of the text",   "<a>x</a>",          "<a>", "</a>",  8, -1, Untouched, Untouched},
    {"start beyond the text",          "<a>x</a>",          "<a>", "</a>", 50, -1, Untouched, Untouched},
    {"negative start",                 "<a>x</a>",          "<a>", "</a>", -1, -1, Untouched, Untouched},
    {"empty text",                     "",                  "<a>", "</a>",  0, -1, Untouched, Untouched},
};

TEST(FindElement, FollowsTheTagsOnly)
{
    for (const Find_Case& c : FindCases) {
        SCOPED_TRACE(c.name);
        int begin = Untouched;
        int end = Untouched;
        // ExtractElement must give the same result and offsets as FindElement and copy the inner
        // text into out only when it finds the element; "old" must survive every failure.
        EXPECT_EQ(FindElement(c.text, c.open, c.close, c.start, &begin, &end), c.result);
        EXPECT_EQ(begin, c.begin);
        EXPECT_EQ(end, c.end);

        char out[16];
        std::strcpy(out, "old");
        begin = end = Untouched;
        EXPECT_EQ(ExtractElement(c.text, c.open, c.close, c.start, &begin, &end, out, sizeof out), c.result);
        EXPECT_EQ(begin, c.begin);
        EXPECT_EQ(end, c.end);
        const std::string inner = c.result == 0 ? std::string(c.text + c.begin, c.text + c.end) : "old";
        EXPECT_EQ(out, inner);
    }
}

// An 8-byte buffer holds 7 characters and the terminating zero; an eighth character makes the call
// fail without writing the buffer or the offsets, as the all-'z' check shows.
TEST(ExtractElement, InnerTextLongerThanTheBufferIsNotFound)
{
    char out[8];
    std::memset(out, 'z', sizeof out);
    int begin = Untouched;
    int end = Untouched;
    EXPECT_EQ(ExtractElement("<a>1234567</a>", "<a>", "</a>", 0, &begin, &end, out, sizeof out), 0);
    EXPECT_STREQ(out, "1234567");

    std::memset(out, 'z', sizeof out);
    begin = end = Untouched;
    EXPECT_EQ(ExtractElement("<a>12345678</a>", "<a>", "</a>", 0, &begin, &end, out, sizeof out), -1);
    EXPECT_EQ(begin, Untouched);
    EXPECT_EQ(end, Untouched);
    EXPECT_EQ(std::string(out, sizeof out), std::string(sizeof out, 'z'));
}

// --- Validation and reading -------------------------------------------------------------

using Values = std::vector<RASTER_Paper_Settings>;

// Value set number of a paper type, resolution bit and cartridge option.
constexpr int Set(int paper, int r, int option)
{
    return (paper * 2 + r) * 3 + option;
}

// Inserts spaces before the first close tag of the first `name` element so that its inner
// text is `inner_length` bytes long.
std::string PadElement(const std::string& text, const std::string& name, std::size_t inner_length)
{
    // name.size() + 2 covers the angle brackets, so inner is the offset just past "<name>";
    // inner_length must be at least the element's current inner length.
    const std::size_t inner = text.find("<" + name + ">") + name.size() + 2;
    const std::size_t close = text.find("</" + name + ">", inner);
    return std::string(text).insert(close, std::string(inner_length - (close - inner), ' '));
}

std::string WithTotalLength(const std::string& text, std::size_t length)
{
    // Pads with trailing spaces up to length, which must not be less than the text's size.
    return text + std::string(length - text.size(), ' ');
}

// Every block's value elements in reverse order.
std::string ReverseValueElements(const std::string& text)
{
    // Takes each "<gamma>" as the start of a value line that ends with "</paperthick>", as in the
    // default form; text between lines is copied unchanged and each line is replaced by its
    // elements in reverse DefinitionValueTags order.
    std::string reversed;
    std::size_t line_start = 0;
    for (std::size_t at = text.find("<gamma>"); at != std::string::npos; at = text.find("<gamma>", at + 1)) {
        const std::size_t line_end = text.find("</paperthick>", at) + std::strlen("</paperthick>");
        const std::string line = text.substr(at, line_end - at);
        reversed += text.substr(line_start, at - line_start);
        for (int i = DefinitionValueCount - 1; i >= 0; --i) {
            // Drops the first and last character of the open tag, so "<gamma>" gives "gamma".
            const std::string name = std::string(DefinitionValueTags[i].open + 1, DefinitionValueTags[i].open +
                                                 std::strlen(DefinitionValueTags[i].open) - 1);
            // ElementRanges yields (offset, length) pairs; each value line holds one element of
            // each name, so the first pair is the only one.
            const auto [from, length] = ElementRanges(line, name).front();
            reversed += line.substr(from, length);
        }
        line_start = line_end;
    }
    return reversed + text.substr(line_start);
}

// The GlossFilm element moved behind the root's close tag.
std::string GlossFilmAfterRoot(const std::string& text)
{
    // The moved text takes GlossFilm's two-space indent along and is appended after "</orvel>\n",
    // leaving the last paper outside the root; the case expects it still to validate with
    // unchanged values.
    const std::size_t from = text.find("  <GlossFilm>");
    const std::size_t to = text.find("</GlossFilm>\n") + std::strlen("</GlossFilm>\n");
    const std::string element = text.substr(from, to - from);
    return std::string(text).erase(from, to - from) + element;
}

std::string BasicBeforeRoot(const std::string& text)
{
    // The same move toward the front; this case is expected to fail validation.
    const std::size_t from = text.find("  <basic>");
    const std::size_t to = text.find("</basic>\n") + std::strlen("</basic>\n");
    const std::string element = text.substr(from, to - from);
    return element + std::string(text).erase(from, to - from);
}

struct Reading_Case {
    const char* name;
    // make builds the case's text from the default form; change is null for cases expected not to
    // validate, since it is only called when valid is 1.
    std::function<std::string(const std::string&)> make;  // from the default form
    int valid;
    std::function<void(Values&)> change;  // what reads differently from the defaults
};

// The first element of the first block, so replacing its first occurrence changes only set 0.
const std::string FirstValue = "<gamma>1</gamma>";

// Number reading: "abc" reads 0, " \t+2x5" reads 2, twenty nines clamp to INT_MAX and with a minus
// to INT_MIN, as does -2147483649; 97 zeros then "-2" read 0, but "-", 97 zeros and "2" read -2.
// Limits lie one byte below 24,576 for the text, 2,048 for a paper's inner text, 1,024 for a dpi's
// and 100 for a value's: the case at each limit validates, the one a byte longer does not.
const Reading_Case ReadingCases[] = {
    {"default form", [](const std::string& t) { return t; }, 1, [](Values&) {}},
    {"first paperthick missing",
     [](const std::string& t) { return ReplaceNth(t, "<paperthick>1</paperthick>", ""); }, 0, nullptr},
    {"value elements in reverse order", ReverseValueElements, 1, [](Values&) {}},
    {"whole tree on one line", [](const std::string& t) { return ReplaceAll(t, "\n", ""); }, 1, [](Values&) {}},
    {"no white space at all",
     [](const std::string& t) { return ReplaceAll(ReplaceAll(t, "\n", ""), " ", ""); }, 1, [](Values&) {}},
    {"value -0007",
     [](const std::string& t) { return ReplaceNth(t, "<feedoffset>-17</feedoffset>", "<feedoffset>-0007</feedoffset>", 2); },
     1, [](Values& v) { v[Set(0, 1, 2)].feedoffset = -7; }},
    {"value of letters",
     [](const std::string& t) { return ReplaceNth(t, "<paperthick>13</paperthick>", "<paperthick>abc</paperthick>"); },
     1, [](Values& v) { v[Set(2, 0, 0)].paperthick = 0; }},
    {"value with blanks, plus sign and trailing text",
     [](const std::string& t) { return ReplaceNth(t, "<gamma>1</gamma>", "<gamma> \t+2x5</gamma>", 5); },
     1, [](Values& v) { v[Set(0, 1, 2)].gamma = 2; }},
    {"value of 20 digits",
     [](const std::string& t) { return ReplaceNth(t, FirstValue, "<gamma>99999999999999999999</gamma>"); },
     1, [](Values& v) { v[0].gamma = INT_MAX; }},
    {"negative value of 20 digits",
     [](const std::string& t) { return ReplaceNth(t, FirstValue, "<gamma>-99999999999999999999</gamma>"); },
     1, [](Values& v) { v[0].gamma = INT_MIN; }},
    {"value just beyond 32 bits",
     [](const std::string& t) { return ReplaceNth(t, FirstValue, "<gamma>-2147483649</gamma>"); },
     1, [](Values& v) { v[0].gamma = INT_MIN; }},
    {"empty file", [](const std::string&) { return std::string(); }, 0, nullptr},
    {"bare root", [](const std::string&) { return std::string("<orvel>\n</orvel>\n"); }, 0, nullptr},
    {"root without close tag", [](const std::string& t) { return ReplaceNth(t, "</orvel>", ""); }, 0, nullptr},
    {"paper element after </orvel>", GlossFilmAfterRoot, 1, [](Values&) {}},
    {"paper element before <orvel>", BasicBeforeRoot, 0, nullptr},
    {"paper tag in another case", [](const std::string& t) { return ReplaceAll(t, "basic>", "Basic>"); }, 0, nullptr},
    {"dpi720 missing in the last paper",
     [](const std::string& t) {
         // rfind finds the last paper's dpi720, which is erased whole with its indent and trailing
         // newline.
         const std::size_t from = t.rfind("    <dpi720>");
         const std::size_t to = t.rfind("</dpi720>\n") + std::strlen("</dpi720>\n");
         return std::string(t).erase(from, to - from);
     },
     0, nullptr},
    {"blackink2 renamed in one section",
     [](const std::string& t) { return ReplaceNth(ReplaceNth(t, "<blackink2>", "<blackink3>", 10), "</blackink2>", "</blackink3>", 10); },
     0, nullptr},
    {"extra elements and text between elements",
     [](const std::string& t) { return ReplaceAll(t, "<dpi720>", "<dpi720><note>hand edit</note> 12 "); }, 1, [](Values&) {}},
    {"text of 24,575 bytes", [](const std::string& t) { return WithTotalLength(t, 24575); }, 1, [](Values&) {}},
    {"text of 24,576 bytes", [](const std::string& t) { return WithTotalLength(t, 24576); }, 0, nullptr},
    {"paper inner text of 2,047 bytes", [](const std::string& t) { return PadElement(t, "basic", 2047); }, 1, [](Values&) {}},
    {"paper inner text of 2,048 bytes", [](const std::string& t) { return PadElement(t, "basic", 2048); }, 0, nullptr},
    {"dpi inner text of 1,023 bytes", [](const std::string& t) { return PadElement(t, "dpi720", 1023); }, 1, [](Values&) {}},
    {"dpi inner text of 1,024 bytes", [](const std::string& t) { return PadElement(t, "dpi720", 1024); }, 0, nullptr},
    {"value inner text of 99 bytes",
     [](const std::string& t) { return ReplaceNth(t, FirstValue, "<gamma>" + std::string(97, '0') + "-2</gamma>"); },
     1, [](Values& v) { v[0].gamma = 0; }},
    {"value of 99 bytes after zeros",
     [](const std::string& t) { return ReplaceNth(t, FirstValue, "<gamma>-" + std::string(97, '0') + "2</gamma>"); },
     1, [](Values& v) { v[0].gamma = -2; }},
    {"value inner text of 100 bytes",
     [](const std::string& t) { return ReplaceNth(t, FirstValue, "<gamma>" + std::string(99, '0') + "2</gamma>"); },
     0, nullptr},
};

TEST(ValidateDefinitionText, AcceptsWholeTreesAndReadsTheirValues)
{
    ClearDefinitionState();
    const std::string default_text = DefaultFormText();
    for (const Reading_Case& c : ReadingCases) {
        SCOPED_TRACE(c.name);
        const std::string text = c.make(default_text);
        // ValidateDefinitionText returns 1 for a text it accepts and 0 otherwise.
        EXPECT_EQ(ValidateDefinitionText(text.c_str()), c.valid);
        if (c.valid != 1)
            continue;
        // Expected values are the defaults plus the case's own change, so every set that reads
        // differently must be named in the case.
        Values expected = DefaultValues();
        c.change(expected);
        EXPECT_EQ(ReadAllValues(text), expected);
    }
}

TEST(ValidateDefinitionText, AMissingPaperthickAnywhereFails)
{
    ClearDefinitionState();
    const std::string text = DefaultFormText();
    // One paperthick per block, 72 in all; erasing each whole element in turn must make every
    // damaged text fail, wherever the block lies.
    const auto paperthicks = ElementRanges(text, "paperthick");
    ASSERT_EQ(paperthicks.size(), 72u);
    for (std::size_t block = 0; block < paperthicks.size(); ++block) {
        const std::string damaged = std::string(text).erase(paperthicks[block].first, paperthicks[block].second);
        EXPECT_EQ(ValidateDefinitionText(damaged.c_str()), 0) << "block " << block;
    }
}

TEST(ValidateDefinitionText, LongTextWithoutZeroWithinTheCapacityIsRefusedWithoutReadingFurther)
{
    // An imported file can be far larger than the text store; it fails before any search.
    const std::string huge = DefaultFormText() + std::string(1 << 20, 'x');
    EXPECT_EQ(ValidateDefinitionText(huge.c_str()), 0);

    // A text that fills the capacity without a zero, directly before memory that cannot be
    // read: a single byte read beyond the capacity ends the test.
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Rounds the capacity up to whole pages, e.g. 5,000 bytes with 4,096-byte pages gives 8,192;
    // one more page is mapped to serve as the guard.
    const std::size_t readable = (DefinitionTextCapacity + page - 1) / page * page;
    void* mapping = mmap(nullptr, readable + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    char* guard = static_cast<char*>(mapping) + readable;
    // PROT_NONE makes any read of the guard page fault and end the test process.
    ASSERT_EQ(mprotect(guard, page, PROT_NONE), 0);
    // The text's last capacity byte lies just before the guard and memset leaves no zero in it, so
    // the validator must stop at the capacity without reading past it.
    char* text = guard - DefinitionTextCapacity;
    const std::string form = DefaultFormText();
    std::memset(text, 'x', DefinitionTextCapacity);
    // The default form at the front keeps the text well formed up to the padding, leaving the
    // missing terminator as the only reason to refuse it.
    std::memcpy(text, form.data(), form.size());
    EXPECT_EQ(ValidateDefinitionText(text), 0);
    // Unmaps the text pages and the guard page together.
    munmap(mapping, readable + page);
}

}  // namespace
