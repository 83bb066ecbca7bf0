// Resource compiler: turns a resource script into the blob that a module carries in its
// ".rsrc" section (format in platform/win/resource_format.h).
//
// Script, one statement per line, '#' starts a comment line:
//   string <id> "<text>"              a string of the string table; \" \\ \n \t escapes
//   translation <language> <codepage> a translation of the version record (hex or decimal)
//   resource <type> <id> <file>       a file's bytes as a resource of that type
//   include <script>                  the statements of another script
// Relative paths are taken from the folder of the script that names them.
//
// Usage: rescomp <script> <output blob>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/resource_format.h"

namespace {

// Resource type numbers for the string table and the version record; the version record is stored
// under VERSION_ID.
constexpr std::uint32_t STRING_TYPE = 6;
constexpr std::uint32_t VERSION_TYPE = 16;
constexpr std::uint32_t VERSION_ID = 1;

struct Script_Error {
    std::string message;
};

// Base 0 reads "0x409" as hex, a leading 0 as octal, and anything else as decimal. The whole text
// must be used and the value must fit in 32 bits. Empty text, trailing characters or an exception
// from stoul all become a Script_Error that names the line.
std::uint32_t parse_number(const std::string& text, int line) {
    try {
        std::size_t used = 0;
        unsigned long value = std::stoul(text, &used, 0);
        if (used == text.size() && value <= 0xFFFFFFFFul)
            return static_cast<std::uint32_t>(value);
    } catch (...) {
    }
    throw Script_Error{"line " + std::to_string(line) + ": not a number: " + text};
}

std::string parse_quoted(std::istream& in, int line) {
    in >> std::ws;
    if (in.get() != '"')
        throw Script_Error{"line " + std::to_string(line) + ": expected a quoted text"};
    std::string text;
    for (int c; (c = in.get()) != EOF;) {
        if (c == '"')
            return text;
        if (c == '\\') {
            int e = in.get();
            text += e == 'n' ? '\n' : e == 't' ? '\t' : static_cast<char>(e);
        } else {
            text += static_cast<char>(c);
        }
    }
    throw Script_Error{"line " + std::to_string(line) + ": unterminated text"};
}

std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw Script_Error{"cannot read " + path};
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Little-endian: 0x01020304 is written as the bytes 04 03 02 01.
void put_u32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The map orders entries by (type, id), which fixes the order of the blob's directory and data;
// translations keep script order.
struct Resources {
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::string> entries;
    std::vector<std::uint32_t> translations;

    void add(std::uint32_t type, std::uint32_t id, std::string data, int line) {
        // emplace never replaces, so a second definition of the same (type, id), even from an
        // included script, is an error.
        if (!entries.emplace(std::make_pair(type, id), std::move(data)).second)
            throw Script_Error{"line " + std::to_string(line) + ": resource defined twice"};
    }

    // Layout: a 4-byte magic, a u32 count, a 16-byte directory entry (type, id, offset, size) per
    // resource, then the data in directory order. With entries of 10 and 6 bytes, the header is 8
    // + 32 = 40, so the offsets are 40 and 50.
    std::string blob() {
        if (!translations.empty()) {
            std::string version;
            put_u32(version, static_cast<std::uint32_t>(translations.size()));
            for (std::uint32_t t : translations)
                put_u32(version, t);
            // The version record is the translation count followed by each translation; assigning
            // here overwrites any scripted resource of type 16, id 1.
            entries[{VERSION_TYPE, VERSION_ID}] = version;
        }
        std::string out(win::resource_format::MAGIC, 4);
        put_u32(out, static_cast<std::uint32_t>(entries.size()));
        std::uint32_t offset = static_cast<std::uint32_t>(8 + entries.size() * 16);
        std::string data;
        for (auto& [key, bytes] : entries) {
            put_u32(out, key.first);
            put_u32(out, key.second);
            put_u32(out, offset + static_cast<std::uint32_t>(data.size()));
            put_u32(out, static_cast<std::uint32_t>(bytes.size()));
            data += bytes;
        }
        return out + data;
    }
};

// Bounds recursion, so a script that includes itself ends with an error; depth 0 is the top
// script, and depth 9 fails.
constexpr int MAX_INCLUDE_DEPTH = 8;

void compile_into(Resources& resources, const std::string& script_path, int depth) {
    if (depth > MAX_INCLUDE_DEPTH)
        throw Script_Error{script_path + ": includes nested too deeply"};
    std::ifstream script(script_path);
    if (!script)
        throw Script_Error{"cannot read " + script_path};
    const std::size_t slash = script_path.find_last_of('/');
    // The folder keeps its trailing slash; a script path without a slash resolves names from the
    // current directory, and a name starting with '/' is used as is.
    const std::string folder = slash == std::string::npos ? "" : script_path.substr(0, slash + 1);
    const auto resolve = [&](const std::string& file) { return file[0] == '/' ? file : folder + file; };
    std::string text;
    for (int line = 1; std::getline(script, text); ++line) {
        std::istringstream in(text);
        std::string keyword;
        // Skips blank lines and any line whose first word starts with '#'.
        if (!(in >> keyword) || keyword[0] == '#')
            continue;
        if (keyword == "string") {
            std::string id;
            in >> id;
            resources.add(STRING_TYPE, parse_number(id, line), parse_quoted(in, line), line);
        } else if (keyword == "translation") {
            std::string language, code_page;
            in >> language >> code_page;
            // The language goes in the low 16 bits and the code page in the high 16 bits; for
            // example, 0x0409 with 1200 gives 0x04B00409.
            resources.translations.push_back(parse_number(language, line) | parse_number(code_page, line) << 16);
        } else if (keyword == "resource") {
            std::string type, id, file;
            in >> type >> id >> file;
            // Extraction stops at the first missing word, so an empty file name means fewer than
            // three words were given.
            if (file.empty())
                throw Script_Error{"line " + std::to_string(line) + ": resource needs a type, an id and a file"};
            resources.add(parse_number(type, line), parse_number(id, line), read_file(resolve(file)), line);
        } else if (keyword == "include") {
            std::string file;
            in >> file;
            if (file.empty())
                throw Script_Error{"line " + std::to_string(line) + ": include needs a script"};
            compile_into(resources, resolve(file), depth + 1);
        } else {
            throw Script_Error{"line " + std::to_string(line) + ": unknown statement " + keyword};
        }
    }
}

Resources compile(const std::string& script_path) {
    Resources resources;
    compile_into(resources, script_path, 0);
    return resources;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: rescomp <script> <output blob>\n";
        return 2;
    }
    try {
        // The whole blob is built before the output is opened, so a script error leaves the output
        // file untouched.
        const std::string blob = compile(argv[1]).blob();
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out.write(blob.data(), static_cast<std::streamsize>(blob.size()));
        // Catches both a failed open and a failed write.
        if (!out)
            throw Script_Error{std::string("cannot write ") + argv[2]};
    } catch (const Script_Error& error) {
        std::cerr << argv[1] << ": " << error.message << "\n";
        return 1;
    }
    return 0;
}
