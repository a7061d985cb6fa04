// ostrel-libs/print/pdf/pdf_lexer.h — the byte cursor with hard limits and
// the parsers of single PDF objects and of indirect objects with their
// stream extents. Everything reads from a buffer the caller keeps alive:
// parse_node builds compact nodes that slice it, parse_object copies the
// object out; stream data is only sliced.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "ostrel-libs/print/pdf/parse_budget.h"
#include "ostrel-libs/print/pdf/pdf_node.h"
#include "ostrel-libs/print/pdf/pdf_object.h"

namespace ostrel::print {

struct PdfLexer {
    std::string_view data;
    std::uint64_t position = 0;
    std::uint64_t object_count = 0;
    std::uint64_t memory_used = 0;
    std::uint64_t object_limit = ParseBudget::kCursorObjects;
    std::uint64_t memory_limit = ParseBudget::kCursorMemory;
    bool exceeded = false;
    // Elements and entries of the arrays and dictionaries being parsed,
    // innermost last: each container is copied into the arena, side by
    // side, when it closes, so no container grows element by element.
    std::vector<PdfNode> element_stack;
    std::vector<PdfNodeEntry> entry_stack;

    // A cursor at the offset with the budget's per-cursor limits.
    static PdfLexer over(std::string_view data, std::uint64_t position, const ParseBudget& budget);
};

struct IndirectObject {
    PdfObject object;
    std::optional<std::string_view> stream;  // a slice of the file
    std::uint32_t number = 0;
};

// The same in compact form: the object's nodes lie in the arena given and
// slice the data.
struct IndirectNode {
    PdfNode object;
    std::optional<std::string_view> stream;
    std::uint32_t number = 0;
};

inline constexpr int kMaxPdfDepth = 64;

bool pdf_is_whitespace(unsigned char c);
bool pdf_is_delimiter(unsigned char c);
void skip_whitespace(PdfLexer& lexer);

// Reads one object at the cursor into `out` (a null node); its texts slice
// the lexer's data or lie in the arena, and its children lie in the arena.
// Charges and failures are those of parse_object.
bool parse_node(PdfLexer& lexer, int depth, PdfArena& arena, PdfNode& out);
std::optional<PdfObject> parse_object(PdfLexer& lexer, int depth);
std::optional<std::uint64_t> read_unsigned(PdfLexer& lexer);
bool expect_keyword(PdfLexer& lexer, std::string_view keyword);
std::optional<IndirectNode> parse_indirect_node(std::string_view data, std::uint64_t offset,
                                                ParseBudget& budget, PdfArena& arena);
std::optional<IndirectObject> parse_indirect_object(std::string_view data, std::uint64_t offset,
                                                    ParseBudget& budget);

}  // namespace ostrel::print
