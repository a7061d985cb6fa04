// ostrel-libs/print/pdf/pdf_lexer.cpp — the object parser: literal and hex
// strings, names with #xx escapes, arrays, dictionaries, numbers and
// references, each charged to the cursor's object and memory limits, built
// as compact nodes in the parse's arena.
#include "ostrel-libs/print/pdf/pdf_lexer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>

namespace ostrel::print {

namespace {

// Byte classes: 1 whitespace, 2 delimiter, 0 regular.
constexpr std::array<std::uint8_t, 256> kClasses = [] {
    // Bytes not listed below, including those from 0x80 up, keep class 0 and so count as regular.
    std::array<std::uint8_t, 256> t{};
    for (unsigned char c : {'\0', '\t', '\n', '\f', '\r', ' '})
        t[static_cast<unsigned char>(c)] = 1;
    for (unsigned char c : {'%', '(', ')', '/', '<', '>', '[', ']', '{', '}'}) t[c] = 2;
    return t;
}();

bool regular(unsigned char c) {
    return kClasses[c] == 0;
}

// Looks ahead without moving the lexer, so callers can test or charge the run before they step
// over it. The result is empty at a delimiter, a blank or the end. The position must not lie past
// the end of the data, or substr throws.
std::string_view regular_run(const PdfLexer& lexer) {
    std::uint64_t end = lexer.position;
    while (end < lexer.data.size() && regular(static_cast<unsigned char>(lexer.data[end]))) ++end;
    return lexer.data.substr(lexer.position, end - lexer.position);
}

// skip_whitespace with the common cases inline: most tokens are separated
// by one space or by nothing.
void skip_blank(PdfLexer& lexer) {
    const std::string_view d = lexer.data;
    const std::uint64_t p = lexer.position;
    if (p >= d.size()) return;
    const auto c = static_cast<unsigned char>(d[p]);
    if (kClasses[c] != 1 && c != '%') return;
    // One space with a token behind it is stepped over here. Longer blanks, comments and a space
    // at the very end go to the full loop.
    if (c == ' ' && p + 1 < d.size()) {
        const auto next = static_cast<unsigned char>(d[p + 1]);
        if (kClasses[next] != 1 && next != '%') {
            lexer.position = p + 1;
            return;
        }
    }
    skip_whitespace(lexer);
}

// Keys are short and mostly differ in their first byte.
bool same_key(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           (a.empty() || (a[0] == b[0] && std::memcmp(a.data(), b.data(), a.size()) == 0));
}

// Charges a token's raw length before it is taken.
bool charge(PdfLexer& lexer, std::size_t bytes) {
    // A token that exactly fills the limit is accepted. On refusal the total stays as it was, and
    // the flag lets parse_indirect_node tell a spent limit from a syntax error.
    if (lexer.memory_used + bytes > lexer.memory_limit) {
        lexer.exceeded = true;
        return false;
    }
    lexer.memory_used += bytes;
    return true;
}

int hex_digit(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The readers below return their node by value, which comes back in two
// registers; a node of this kind stands for a failure.
constexpr PdfKind kFailed = static_cast<PdfKind>(0xFF);

constexpr PdfNode failed() {
    return {.kind = kFailed};
}

// A text node over `text`; a failure for a text too long to count in a node.
PdfNode text_node(PdfKind kind, std::string_view text) {
    if (text.size() > UINT32_MAX) return failed();
    return {.kind = kind, .size = static_cast<std::uint32_t>(text.size()), .data = text.data()};
}

// Reads a name after its slash: a slice of the data, or the decoded bytes
// in the arena when it holds an escape. No bytes (a null pointer) when the
// budget runs out.
std::string_view parse_name(PdfLexer& lexer, PdfArena& arena) {
    ++lexer.position;  // the slash
    const std::string_view run = regular_run(lexer);
    // The extra byte is for the slash, so even an empty name costs something.
    if (!charge(lexer, run.size() + 1)) return {};
    lexer.position += run.size();
    if (std::find(run.begin(), run.end(), '#') == run.end()) return run;
    // An escape turns three bytes into one, so the decoded name never outgrows the run.
    char* decoded = arena.allocate<char>(run.size());
    std::size_t length = 0;
    for (std::size_t i = 0; i < run.size(); ++i) {
        // A#20B becomes A, space, B. A # without two hex digits behind it is kept as an ordinary
        // byte.
        if (run[i] == '#' && i + 2 < run.size()) {
            const int hi = hex_digit(static_cast<unsigned char>(run[i + 1]));
            const int lo = hex_digit(static_cast<unsigned char>(run[i + 2]));
            if (hi >= 0 && lo >= 0) {
                decoded[length++] = static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        decoded[length++] = run[i];
    }
    return {decoded, length};
}

PdfNode parse_into(PdfLexer& lexer, int depth, PdfArena& arena);

// Keeps the string raw, with its parentheses and escapes. Nested pairs are counted, and the byte
// after a backslash is skipped so that an escaped parenthesis doesn't count. In (a(b)\)) the level
// goes 1, 2, 1, 0 and the slice is all 8 bytes. Data that ends before the level is back at 0 is a
// failure.
PdfNode parse_literal_string(PdfLexer& lexer) {
    const std::uint64_t start = lexer.position;
    int level = 0;
    for (std::uint64_t i = start; i < lexer.data.size(); ++i) {
        const char c = lexer.data[i];
        if (c == '\\') {
            ++i;
        } else if (c == '(') {
            ++level;
        } else if (c == ')') {
            if (--level == 0) {
                const std::size_t length = i + 1 - start;
                if (!charge(lexer, length)) return failed();
                lexer.position = i + 1;
                return text_node(PdfKind::String, lexer.data.substr(start, length));
            }
        }
    }
    return failed();
}

// Runs to the first > and keeps the brackets and inner blanks, so <48 65> is a slice of 7 bytes.
// The digits are not checked here. The kept brackets are what sets the result apart from a literal
// string, as both have the kind String.
PdfNode parse_hex_string(PdfLexer& lexer) {
    const std::uint64_t start = lexer.position;
    const std::size_t close = lexer.data.find('>', start);
    if (close == std::string_view::npos) return failed();
    const std::size_t length = close + 1 - start;
    if (!charge(lexer, length)) return failed();
    lexer.position = close + 1;
    return text_node(PdfKind::String, lexer.data.substr(start, length));
}

// Copies the stack's items from `mark` on into the arena, side by side, as
// the children of a node of the kind, and drops them from the stack.
template <typename T>
PdfNode take_from(std::vector<T>& stack, std::size_t mark, PdfArena& arena, PdfKind kind) {
    const std::size_t count = stack.size() - mark;
    // The items stay on the stack in this case, and the caller cuts it back on its failure path.
    if (count > UINT32_MAX) return failed();
    T* children = arena.allocate<T>(count);
    // The arena hands out raw storage, so the items are constructed there and not assigned.
    std::uninitialized_copy(stack.begin() + static_cast<std::ptrdiff_t>(mark), stack.end(),
                            children);
    // Shrinking a vector keeps its capacity, so later containers reuse the same memory.
    stack.resize(mark);
    return {.kind = kind, .size = static_cast<std::uint32_t>(count), .data = children};
}

PdfNode parse_array(PdfLexer& lexer, int depth, PdfArena& arena) {
    ++lexer.position;
    // Nested arrays share one stack, and each owns the items from its mark on. For [1 [2 3] 4] the
    // inner array starts at mark 1, takes 2 and 3 off again, and is then pushed as one item, so
    // the outer array takes three.
    const std::size_t mark = lexer.element_stack.size();
    for (;;) {
        skip_blank(lexer);
        if (lexer.position >= lexer.data.size()) break;
        if (lexer.data[lexer.position] == ']') {
            ++lexer.position;
            const PdfNode array = take_from(lexer.element_stack, mark, arena, PdfKind::Array);
            if (array.kind == kFailed) break;
            return array;
        }
        // Parsed aside: the inner containers grow the stack meanwhile.
        const PdfNode element = parse_into(lexer, depth + 1, arena);
        if (element.kind == kFailed) break;
        lexer.element_stack.push_back(element);
    }
    // Each failure ends up here. Dropping this array's items leaves the stack as the enclosing
    // array had it.
    lexer.element_stack.resize(mark);
    return failed();
}

PdfNode parse_dictionary(PdfLexer& lexer, int depth, PdfArena& arena) {
    // parse_into has already seen both opening brackets.
    lexer.position += 2;
    const std::size_t mark = lexer.entry_stack.size();
    for (;;) {
        skip_blank(lexer);
        if (lexer.position >= lexer.data.size()) break;
        const char c = lexer.data[lexer.position];
        if (c == '>' && lexer.position + 1 < lexer.data.size() &&
            lexer.data[lexer.position + 1] == '>') {
            lexer.position += 2;
            const PdfNode dictionary =
                take_from(lexer.entry_stack, mark, arena, PdfKind::Dictionary);
            if (dictionary.kind == kFailed) break;
            return dictionary;
        }
        // A key must be a name. A single > also ends here as a failure, since the test above needs
        // two.
        if (c != '/') break;
        const std::string_view key = parse_name(lexer, arena);
        // Tests the pointer and not the length: a lone slash is a valid empty name with a pointer
        // into the data, while a spent budget gives null.
        if (!key.data()) break;
        const PdfNode value = parse_into(lexer, depth + 1, arena);
        if (value.kind == kFailed) break;
        // A repeated key keeps the later entry, at its own position.
        const auto open = lexer.entry_stack.begin() + static_cast<std::ptrdiff_t>(mark);
        // The search begins at this dictionary's mark, so equal keys of an enclosing one are left
        // alone. It must follow the parsing of the value, as nested dictionaries can grow the
        // stack and invalidate iterators. <</A 1 /B 2 /A 3>> ends as B 2, A 3.
        const auto same = std::find_if(open, lexer.entry_stack.end(),
                                       [&](const PdfNodeEntry& e) { return same_key(e.key, key); });
        if (same != lexer.entry_stack.end()) lexer.entry_stack.erase(same);
        lexer.entry_stack.push_back({key, value});
    }
    lexer.entry_stack.resize(mark);
    return failed();
}

bool numeric_byte(char c) {
    return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9');
}

// Reads a number, or a reference if the number is a plain unsigned integer followed by a
// generation and R. A number is kept as its text and not converted. At least one digit is needed,
// so a lone sign or dot fails.
PdfNode parse_number_or_reference(PdfLexer& lexer) {
    const std::string_view run = regular_run(lexer);
    bool digit = false, all_digits = !run.empty();
    for (char c : run) {
        if (!numeric_byte(c)) return failed();
        const bool d = c >= '0' && c <= '9';
        digit = digit || d;
        all_digits = all_digits && d;
    }
    if (!digit) return failed();
    lexer.position += run.size();
    if (all_digits) {
        std::uint32_t number = 0;
        const auto [end, ec] = std::from_chars(run.data(), run.data() + run.size(), number);
        // An integer too large for 32 bits can't be an object number and stays a plain number.
        if (ec == std::errc{} && end == run.data() + run.size()) {
            const std::uint64_t remembered = lexer.position;
            // Only a digit can start the generation: most numbers are
            // followed by something else and need no further reading.
            skip_blank(lexer);
            if (lexer.position < lexer.data.size() && lexer.data[lexer.position] >= '0' &&
                lexer.data[lexer.position] <= '9') {
                const auto generation = read_unsigned(lexer);
                // The generation must fit its 16-bit field. R has to be a whole token, so 1 0 RG
                // is not taken for a reference.
                if (generation && *generation < 65'536 && expect_keyword(lexer, "R"))
                    return {.kind = PdfKind::Reference,
                            .generation = static_cast<std::uint16_t>(*generation),
                            .size = number};
            }
            // Undoes the look ahead. In [1 2 3] the 2 is tried as a generation for 1, no R
            // follows, and the lexer goes back so that 2 is read as its own element.
            lexer.position = remembered;
        }
    }
    if (!charge(lexer, run.size())) return failed();
    return text_node(PdfKind::Number, run);
}

// The centre of the recursion: it picks a reader by the first byte, and arrays and dictionaries
// call it again for their contents with depth one higher. Each call counts as one object,
// containers and failed attempts included. On failure the position may be anywhere inside the
// object, so the caller gives up and doesn't resume.
PdfNode parse_into(PdfLexer& lexer, int depth, PdfArena& arena) {
    if (lexer.object_count >= lexer.object_limit) {
        lexer.exceeded = true;
        return failed();
    }
    ++lexer.object_count;
    // Bounds the recursion and with it the call stack. This is a plain failure and doesn't set the
    // exceeded flag.
    if (depth > kMaxPdfDepth) return failed();
    skip_blank(lexer);
    if (lexer.position >= lexer.data.size()) return failed();
    const char c = lexer.data[lexer.position];
    switch (c) {
        case '(':
            return parse_literal_string(lexer);
        case '<':
            // Both start with <, so the second byte has to be checked before a hex string is
            // assumed.
            if (lexer.position + 1 < lexer.data.size() && lexer.data[lexer.position + 1] == '<')
                return parse_dictionary(lexer, depth, arena);
            return parse_hex_string(lexer);
        case '/': {
            const std::string_view name = parse_name(lexer, arena);
            if (!name.data()) return failed();
            return text_node(PdfKind::Name, name);
        }
        case '[':
            return parse_array(lexer, depth, arena);
        default:
            break;
    }
    if (numeric_byte(c)) return parse_number_or_reference(lexer);
    // The whole run is compared, so trueX fails. A stray delimiter such as ] gives an empty run
    // and fails too. For null the node keeps its default values.
    const std::string_view run = regular_run(lexer);
    PdfNode node;
    if (run == "true" || run == "false") {
        node.kind = PdfKind::Bool;
        node.boolean = run == "true";
    } else if (run != "null") {
        return failed();
    }
    lexer.position += run.size();
    return node;
}

}  // namespace

// The limits are fixed here from what the budget has left: with 240,000 objects already parsed,
// the cursor gets 10,000 and not 32,000. What the cursor uses reaches the budget only through
// charge_cursor, so each cursor should be charged before the next one is made.
PdfLexer PdfLexer::over(std::string_view data, std::uint64_t position, const ParseBudget& budget) {
    PdfLexer lexer;
    lexer.data = data;
    lexer.position = position;
    lexer.object_limit = budget.cursor_object_limit();
    lexer.memory_limit = budget.cursor_memory_limit();
    return lexer;
}

bool pdf_is_whitespace(unsigned char c) {
    return kClasses[c] == 1;
}

bool pdf_is_delimiter(unsigned char c) {
    return kClasses[c] == 2;
}

void skip_whitespace(PdfLexer& lexer) {
    const std::string_view d = lexer.data;
    std::uint64_t p = lexer.position;
    while (p < d.size()) {
        const auto c = static_cast<unsigned char>(d[p]);
        if (kClasses[c] == 1) {
            ++p;
        } else if (c == '%') {
            while (p < d.size() && d[p] != '\r' && d[p] != '\n') ++p;
        } else {
            break;
        }
    }
    lexer.position = p;
}

// Keeps the internal failure kind from leaving this file, and writes out only on success.
bool parse_node(PdfLexer& lexer, int depth, PdfArena& arena, PdfNode& out) {
    const PdfNode node = parse_into(lexer, depth, arena);
    if (node.kind == kFailed) return false;
    out = node;
    return true;
}

std::optional<PdfObject> parse_object(PdfLexer& lexer, int depth) {
    // The nodes live in this local arena, so they must become a PdfObject before it goes out of
    // scope. After a nullopt, lexer.exceeded tells whether a limit was the cause.
    PdfArena arena;
    PdfNode node;
    if (!parse_node(lexer, depth, arena, node)) return std::nullopt;
    return to_object(node);
}

// Accepts a whole token of digits: 12a, a sign or a value beyond 64 bits gives nullopt. Leading
// blanks are consumed even then, but the token itself is not.
std::optional<std::uint64_t> read_unsigned(PdfLexer& lexer) {
    skip_whitespace(lexer);
    const std::string_view run = regular_run(lexer);
    if (run.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : run)
        if (c < '0' || c > '9') return std::nullopt;
    const auto [end, ec] = std::from_chars(run.data(), run.data() + run.size(), value);
    if (ec != std::errc{} || end != run.data() + run.size()) return std::nullopt;
    lexer.position += run.size();
    return value;
}

bool expect_keyword(PdfLexer& lexer, std::string_view keyword) {
    skip_whitespace(lexer);
    const std::string_view rest =
        lexer.data.substr(std::min<std::uint64_t>(lexer.position, lexer.data.size()));
    if (!rest.starts_with(keyword)) return false;
    if (rest.size() > keyword.size()) {
        const auto after = static_cast<unsigned char>(rest[keyword.size()]);
        // The keyword must end at a blank, a delimiter or the end of the data, so obj doesn't
        // match the start of object.
        if (!pdf_is_whitespace(after) && !pdf_is_delimiter(after)) return false;
    }
    lexer.position += keyword.size();
    return true;
}

namespace {

// The end of a stream's data found by searching for "endstream", less one
// end-of-line in front of it.
std::optional<std::uint64_t> searched_stream_end(std::string_view data, std::uint64_t start) {
    const std::size_t found = data.find("endstream", start);
    if (found == std::string_view::npos) return std::nullopt;
    std::uint64_t end = found;
    // Both tests compare with start, so the end never moves in front of the data. For abc, CR, LF,
    // endstream from 0, the word is found at 5 and the end becomes 3.
    if (end >= start + 2 && data[end - 2] == '\r' && data[end - 1] == '\n')
        end -= 2;
    else if (end >= start + 1 && (data[end - 1] == '\n' || data[end - 1] == '\r'))
        end -= 1;
    return end;
}

}  // namespace

// Reads the number, generation and obj keyword at offset, then the object and, behind a
// dictionary, its stream. The returned nodes point into data and the arena, so both must outlive
// them.
std::optional<IndirectNode> parse_indirect_node(std::string_view data, std::uint64_t offset,
                                                ParseBudget& budget, PdfArena& arena) {
    if (offset > data.size()) return std::nullopt;
    PdfLexer lexer = PdfLexer::over(data, offset, budget);
    const auto number = read_unsigned(lexer);
    // Refused here so that the cast to 32 bits below can't drop bits.
    if (!number || *number >= (std::uint64_t{1} << 32)) return std::nullopt;
    if (!read_unsigned(lexer) || !expect_keyword(lexer, "obj")) return std::nullopt;
    PdfNode object;
    const bool parsed = parse_node(lexer, 0, arena, object);
    // A cursor that hit its own limit marks the whole budget as exceeded, so later charges fail
    // too.
    if (lexer.exceeded) {
        budget.exceeded = true;
        return std::nullopt;
    }
    // Charged before the result is looked at, so the work spent on a malformed object counts as
    // well.
    if (!budget.charge_cursor(lexer.object_count, lexer.memory_used)) return std::nullopt;
    if (!parsed) return std::nullopt;

    IndirectNode result;
    result.number = static_cast<std::uint32_t>(*number);
    if (object.kind == PdfKind::Dictionary && expect_keyword(lexer, "stream")) {
        // Exactly one line end after the keyword is skipped, be it CR LF, LF or CR. A further one
        // already belongs to the stream's data.
        std::uint64_t start = lexer.position;
        if (start < data.size() && data[start] == '\r') {
            ++start;
            if (start < data.size() && data[start] == '\n') ++start;
        } else if (start < data.size() && data[start] == '\n') {
            ++start;
        }
        std::optional<std::string_view> stream;
        const PdfNode* length_entry = node_get(object, "Length");
        const auto length = length_entry ? as_integer(*length_entry) : std::nullopt;
        // Length is used only if it stays within the data and endstream follows it. Comparing with
        // the bytes left avoids a sum that could overflow. A missing, negative or wrong Length
        // leads to the search below.
        if (length && *length >= 0 && static_cast<std::uint64_t>(*length) <= data.size() - start) {
            PdfLexer after = lexer;
            after.position = start + static_cast<std::uint64_t>(*length);
            if (expect_keyword(after, "endstream"))
                stream = data.substr(start, static_cast<std::uint64_t>(*length));
        }
        if (!stream) {
            const auto end = searched_stream_end(data, start);
            // Without endstream the whole object fails, although its dictionary was read and
            // charged.
            if (!end) return std::nullopt;
            stream = data.substr(start, *end - start);
        }
        result.stream = stream;
    }
    result.object = object;
    return result;
}

std::optional<IndirectObject> parse_indirect_object(std::string_view data, std::uint64_t offset,
                                                    ParseBudget& budget) {
    // The arena ends with this call, so the object is converted first. The stream remains a view
    // into data, which must outlive the result.
    PdfArena arena;
    const auto node = parse_indirect_node(data, offset, budget, arena);
    if (!node) return std::nullopt;
    return IndirectObject{to_object(node->object), node->stream, node->number};
}

}  // namespace ostrel::print
