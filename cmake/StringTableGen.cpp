// Build tool: turns a string table of "KEY<TAB>text" lines into the rows of
// a constant array and a header of one key constant per row.
//
//   StringTableGen <table.tsv> <rows.inc> <keys.h> <guard>
//
// Lines that begin with '#' are comments. A key holds upper-case letters,
// digits and underscores; a text holds printable ASCII, where "\n" stands
// for a line feed and "\\" for a backslash. Any other line stops the build.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

namespace {

bool validKey(const std::string& key) {
    if (key.empty())
        return false;
    for (char c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// The text as the body of a C string literal; false on a character or an
// escape the table does not allow.
bool literalBody(const std::string& text, std::string& out) {
    out.clear();
    for (std::string::size_type i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c < 0x20 || c > 0x7e)
            return false;
        if (c == '\\') {
            if (i + 1 >= text.size() || (text[i + 1] != 'n' && text[i + 1] != '\\'))
                return false;
            out += c;
            out += text[++i];
        } else if (c == '"') {
            out += "\\\"";
        } else {
            out += c;
        }
    }
    return true;
}

bool fail(const std::string& table, int line, const char* why) {
    std::cerr << table << ":" << line << ": " << why << "\n";
    return false;
}

bool translate(const std::string& table, std::ostream& rows, std::ostream& keys) {
    std::ifstream in(table.c_str(), std::ios::binary);
    if (!in)
        return fail(table, 0, "cannot be read");
    std::set<std::string> seen;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line[0] == '#')
            continue;
        std::string::size_type tab = line.find('\t');
        if (tab == std::string::npos)
            return fail(table, number, "no tab after the key");
        std::string key = line.substr(0, tab);
        std::string body;
        if (!validKey(key))
            return fail(table, number, "bad key");
        if (!literalBody(line.substr(tab + 1), body))
            return fail(table, number, "bad character or escape in the text");
        if (!seen.insert(key).second)
            return fail(table, number, "key given twice");
        rows << "{\"" << key << "\", \"" << body << "\"},\n";
        keys << "VEK_NAME(" << key << ")\n";
    }
    if (seen.empty())
        return fail(table, number, "no rows");
    return true;
}

// Replaces the file only when its text changes, so that its users are not
// rebuilt for nothing.
bool writeIfChanged(const std::string& path, const std::string& text) {
    std::ifstream old(path.c_str(), std::ios::binary);
    if (old) {
        std::ostringstream current;
        current << old.rdbuf();
        if (current.str() == text)
            return true;
    }
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary.c_str(), std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush())
            return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: StringTableGen <table.tsv> <rows.inc> <keys.h> <guard>\n";
        return 2;
    }
    const std::string guard = argv[4];
    std::ostringstream rows, keys;
    rows << "// Generated from " << argv[1] << "; do not edit.\n";
    keys << "// Generated from " << argv[1] << "; do not edit.\n"
         << "// One constant per row of the display-string table, each holding its own name.\n"
         << "#ifndef " << guard << "\n#define " << guard << "\n\n"
         << "#ifndef VEK_NAME\n#define VEK_NAME(N) inline constexpr const char* N = #N;\n#endif\n\n";
    if (!translate(argv[1], rows, keys))
        return 1;
    keys << "\n#endif\n";
    if (!writeIfChanged(argv[2], rows.str()) || !writeIfChanged(argv[3], keys.str())) {
        std::cerr << "StringTableGen: cannot write the outputs\n";
        return 1;
    }
    return 0;
}
