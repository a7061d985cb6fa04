// ui/i18n/gen/make_tables.cpp — the build-time tool that turns the
// translation catalogue into the C++ sources of the language tables.
//
//   calvix_i18n_make_tables CATALOGUE GROUPS OUTDIR
//
// CATALOGUE holds one row per key: the key, its group, then one column per
// language ("\n" stands for a line feed); GROUPS names the languages that
// translate each group. The tool writes OUTDIR/keys.cpp (every key once)
// and OUTDIR/table_<code>.cpp for each language, and rewrites a file only
// when its text changes, so an edit of one language recompiles one file.
// A text in a language that does not translate its key's group, or a
// malformed row, stops the build; an empty cell is a key not yet
// translated, which the tests report.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Two tab-separated files go in and C++ sources come out. main loads the languages of each group,
// then walks the catalogue rows once, appending each accepted key to key_bytes and filing each
// non-empty cell under its language with the key's offset. A second pass sorts a language's
// entries, stores equal texts once, builds the length index and prints the table through literal
// and write_if_changed. The offsets tie the table files to keys.cpp, so they must stem from the
// same catalogue. The tool's own checks end in fail, whose exit status of 1 makes the build step
// fail.
[[noreturn]] void fail(const std::string& what) {
    std::cerr << "calvix_i18n_make_tables: " << what << "\n";
    std::exit(1);
}

// Empty fields are kept, so n separators give n + 1 fields and a blank cell still holds its
// column. For the last field `at` is npos, and substr clamps the huge count to the end of the
// line.
std::vector<std::string> split(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = line.find(sep, start);
        out.push_back(line.substr(start, at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

std::vector<std::string> read_lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot read " + path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // Binary mode leaves the carriage return in the line; it is refused here, before it can
        // become part of the last cell's text.
        if (!line.empty() && line.back() == '\r') fail(path + ": carriage return in a row");
        // Dropping blank lines makes rows[0] in main the header even when blank lines precede it.
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// The only escape is a backslash followed by n. A backslash at the end of a cell fails too, so a
// catalogue text cannot hold a literal backslash.
std::string unescape(const std::string& cell, const std::string& where) {
    std::string out;
    for (std::size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] != '\\') {
            out += cell[i];
            continue;
        }
        if (i + 1 < cell.size() && cell[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            fail(where + ": a backslash that is not \\n");
        }
    }
    return out;
}

// `bytes` as C++ string literals, one per 16 entries' worth of text.
std::string literal(const std::string& bytes) {
    std::string out = "\"";
    std::size_t column = 0;
    bool after_hex = false;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        // The compiler joins adjacent literals, so a break here leaves the bytes unchanged even
        // inside a multi-byte character. The closing quote also ends a pending hex escape, hence
        // the reset.
        if (column > 90) {
            out += "\"\n    \"";
            column = 0;
            after_hex = false;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
            // The continue below skips the reset at the end of the loop, so the next byte knows
            // that an escape precedes it: byte 1 followed by the letter a comes out as \x01""a and
            // not as \x01a.
            after_hex = true;
            column += 4;
            continue;
        } else {
            // A hex escape swallows the hex digits after it: close the literal.
            if (after_hex && std::isxdigit(c)) out += "\"\"";
            out += ch;
        }
        after_hex = false;
        ++column;
    }
    return out + "\"";
}

void write_if_changed(const std::string& path, const std::string& text) {
    {
        // The inner scope closes the reading stream before the same path is opened for writing.
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::stringstream old;
            old << in.rdbuf();
            if (old.str() == text) return;
        }
    }
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) fail("usage: calvix_i18n_make_tables CATALOGUE GROUPS OUTDIR");
    const std::string outdir = argv[3];

    std::map<int, std::set<std::string>> group_languages;
    for (const std::string& line : read_lines(argv[2])) {
        const auto cols = split(line, '\t');
        if (cols.size() != 2) fail(std::string(argv[2]) + ": a row is not group, languages");
        for (const std::string& code : split(cols[1], ' '))
            group_languages[std::stoi(cols[0])].insert(code);
    }

    const auto rows = read_lines(argv[1]);
    if (rows.empty()) fail("empty catalogue");
    const auto header = split(rows[0], '\t');
    if (header.size() < 3 || header[0] != "key" || header[1] != "group")
        fail("catalogue header must read key, group, then the language codes");
    const std::vector<std::string> codes(header.begin() + 2, header.end());

    std::string key_bytes;
    std::set<std::string> seen;
    // Per language: (key, key offset, text).
    std::vector<std::vector<std::tuple<std::string, std::size_t, std::string>>> entries(
        codes.size());
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const std::string where = std::string(argv[1]) + ":" + std::to_string(r + 1);
        const auto cols = split(rows[r], '\t');
        if (cols.size() != header.size())
            fail(where + ": " + std::to_string(cols.size()) + " columns");
        const std::string key = unescape(cols[0], where);
        if (key.empty()) fail(where + ": empty key");
        // The lookup needs distinct keys: with two equal ones its binary search could stop at
        // either. The comparison is made on the unescaped key.
        if (!seen.insert(key).second) fail(where + ": key stands twice");
        const auto group = group_languages.find(std::stoi(cols[1]));
        if (group == group_languages.end()) fail(where + ": unknown group " + cols[1]);
        // Taken before the append, this is where the key starts: after a first key "Cut" the
        // second one gets 3. A key whose cells are all blank still takes its place in key_bytes.
        const std::size_t offset = key_bytes.size();
        key_bytes += key;
        for (std::size_t l = 0; l < codes.size(); ++l) {
            const std::string& cell = cols[l + 2];
            // This test comes before the group check because a blank cell is valid in a language
            // that does not translate the group.
            if (cell.empty()) continue;
            if (!group->second.contains(codes[l]))
                fail(where + ": " + codes[l] + " does not translate group " + cols[1]);
            entries[l].emplace_back(key, offset, unescape(cell, where + " (" + codes[l] + ")"));
        }
    }

    const std::string banner_tail =
        " — generated at build time from ui/i18n/data/catalogue.tsv by\n"
        "// ui/i18n/gen/make_tables.cpp; not committed, not to be edited.\n";
    write_if_changed(outdir + "/keys.cpp",
                     "// keys.cpp — the keys of every language table, stored once" + banner_tail +
                         "#include \"ui/i18n/table_data.h\"\n\nnamespace calvix::ui::tables {\n\n"
                         "extern const char kKeyBytes[] =\n    " +
                         literal(key_bytes) + ";\nextern const std::size_t kKeyBytesSize = " +
                         std::to_string(key_bytes.size()) +
                         ";\n\n}  // namespace calvix::ui::tables\n");

    for (std::size_t l = 0; l < codes.size(); ++l) {
        auto& list = entries[l];
        // Length first, then bytes, is the order that the index and the binary search rely on.
        // std::string compares its chars as unsigned, as memcmp does in lookup, so non-ASCII keys
        // fall the same way in both.
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
            const std::string& ka = std::get<0>(a);
            const std::string& kb = std::get<0>(b);
            return ka.size() != kb.size() ? ka.size() < kb.size() : ka < kb;
        });
        std::string texts;
        std::map<std::string, std::size_t> text_at;
        std::string rows_text;
        // After the sort the last key is the longest. The index has two more slots than
        // max_length, so that the longest run has an end bound too; an empty list gets two zeros.
        std::size_t max_length = list.empty() ? 0 : std::get<0>(list.back()).size();
        std::vector<std::size_t> by_length(max_length + 2, 0);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& [key, key_offset, text] = list[i];
            // emplace leaves the offset of a known text alone, so a second key with that text
            // points at the first copy.
            auto [it, fresh] = text_at.emplace(text, texts.size());
            if (fresh) texts += text;
            rows_text += "    {" + std::to_string(key_offset) + ", " + std::to_string(it->second) +
                         ", " + std::to_string(text.size()) + "},\n";
            ++by_length[key.size() + 1];
        }
        // Each count sits one slot above its key length, so the running sum turns it into start
        // bounds. Keys of 2, 3 and 3 bytes give counts 0 0 0 1 2 and bounds 0 0 0 1 3: length 3
        // runs from 1 up to, but not including, 3.
        for (std::size_t n = 1; n < by_length.size(); ++n) by_length[n] += by_length[n - 1];
        // The bounds are emitted as uint16_t and the last one equals the number of entries.
        if (list.size() > 65535) fail("a table of more than 65535 entries");
        std::string index_text;
        for (std::size_t n = 0; n < by_length.size(); ++n)
            index_text += (n % 16 == 0 ? "\n    " : " ") + std::to_string(by_length[n]) + ",";
        const std::string& code = codes[l];
        std::string src = "// table_" + code + ".cpp — the interface texts of language \"" + code +
                          "\"" + banner_tail;
        src += "#include \"ui/i18n/table_data.h\"\n#include \"ui/i18n/tables.h\"\n\n";
        src += "namespace calvix::ui {\n\nnamespace tables {\n\nnamespace {\n\n";
        // A C++ array needs an element, so an empty table gets a dummy entry; its bounds are both
        // zero and no lookup reaches it.
        src += "constexpr Entry kEntries[] = {\n" +
               (list.empty() ? std::string("    {0, 0, 0},\n") : rows_text) + "};\n\n";
        src += "constexpr std::uint16_t kByLength[] = {" + index_text + "\n};\n\n";
        src += "constexpr char kTexts[] =\n    " + literal(texts) + ";\n\n}  // namespace\n\n";
        // The code becomes part of C++ names here and in tr_ below, so the header's codes must
        // match the names declared in table_data.h and tables.h.
        src += "extern const Table kTable_" + code + " = {kEntries, kByLength, " +
               std::to_string(max_length) +
               ", kTexts, sizeof kEntries + sizeof kByLength + sizeof kTexts};\n\n";
        src += "}  // namespace tables\n\n";
        src += "std::optional<std::string_view> tr_" + code +
               "(std::string_view text) noexcept {\n    return tables::lookup(tables::kTable_" +
               code + ", text);\n}\n\n}  // namespace calvix::ui\n";
        write_if_changed(outdir + "/table_" + code + ".cpp", src);
    }
    return 0;
}
