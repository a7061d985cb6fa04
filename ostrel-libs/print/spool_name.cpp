// ostrel-libs/print/spool_name.cpp — the spool file's name, which the print
// queue shows as the job's: the document's name made safe for a file name
// (no separators, no reserved device names), at most 100 characters.
#include <algorithm>
#include <cctype>
#include <string>

#include "ostrel-libs/print/print_job.h"

namespace ostrel::print {

namespace {

// Decodes one UTF-8 character; a bad byte counts as one character of its own.
std::size_t next_character(std::string_view s, std::size_t i, char32_t& c) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
        c = 0xFFFD;
        return 1;
    }
    c = n == 1 ? b : b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const auto cb = static_cast<unsigned char>(s[i + k]);
        if ((cb >> 6) != 2) {
            c = 0xFFFD;
            return 1;
        }
        c = (c << 6) | (cb & 0x3F);
    }
    return n;
}

// Letters and digits beyond ASCII count as alphanumeric, so a name in
// another script keeps its characters; the punctuation and symbol blocks
// do not.
bool keeps(char32_t c) {
    if (c < 0x80)
        return std::isalnum(static_cast<int>(c)) || c == ' ' || c == '(' || c == ')' || c == '-' ||
               c == '.' || c == '_';
    const bool symbol = (c >= 0x80 && c <= 0xBF) || c == 0xD7 || c == 0xF7 ||
                        (c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) ||
                        (c >= 0xFE30 && c <= 0xFE6F) || (c >= 0xFF00 && c <= 0xFF0F) ||
                        (c >= 0xFF1A && c <= 0xFF20) || (c >= 0xFFF0 && c <= 0xFFFF) ||
                        (c >= 0xD800 && c <= 0xDFFF);
    return !symbol;
}

bool reserved(std::string stem) {
    for (char& ch : stem) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
           std::isdigit(static_cast<unsigned char>(stem[3]));
}

}  // namespace

std::string spool_file_name(std::string_view document_name) {
    std::string_view name = document_name;
    if (name.ends_with(".pdf") || name.ends_with(".PDF")) name.remove_suffix(4);
    std::string text;
    std::size_t count = 0;
    for (std::size_t i = 0; i < name.size() && count < 100; ++count) {
        char32_t c = 0;
        const std::size_t n = next_character(name, i, c);
        if (keeps(c))
            text.append(name.substr(i, n));
        else
            text += '_';
        i += n;
    }
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
    const std::size_t first = text.find_first_not_of(" \t\n\r\f\v");
    text.erase(0, first == std::string::npos ? text.size() : first);
    if (text.empty()) return "Print.pdf";
    std::string stem = text.substr(0, text.find('.'));
    while (!stem.empty() && std::isspace(static_cast<unsigned char>(stem.back()))) stem.pop_back();
    return reserved(stem) ? "_" + text + ".pdf" : text + ".pdf";
}

}  // namespace ostrel::print
