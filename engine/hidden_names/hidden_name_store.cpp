// engine/hidden_names/hidden_name_store.cpp — encoding, reading and writing the
// program's data in hidden names.
#include "engine/hidden_names/hidden_name_store.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "core/json_parse.h"
#include "core/name_compare.h"
#include "core/unicode.h"
#include "engine/hidden_names/data_name.h"
#include "model/defined_name.h"
#include "model/limits.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// Turns text into formula constants and back, and keeps the results among a workbook's names. For
// chunked texts, ChunkEncoder takes one character at a time and hands its literal to
// flush_literal_chunk when the next character would overrun it; store_hidden_texts then wraps each
// finished formula in a hidden name. Reading gathers the names of a key, joins their literals in
// number order and undoes the escapes last. The slot functions at the end take a whole name
// instead of a key and neither split nor escape.
constexpr char32_t kEscapeMark = 0xFDD0;
constexpr std::string_view kChunkComment = "Tessary data";

bool is_escaped(char32_t cp) noexcept {
    // The mark itself is escaped too; otherwise a text holding U+FDD0 followed by four hexadecimal
    // digits would come back as another character.
    if (cp == kEscapeMark || cp == 0xFFFE || cp == 0xFFFF) return true;
    if (cp >= 0xD800 && cp <= 0xDFFF) return true;
    return cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r';
}

// The units a character takes of a literal's 255.
std::size_t unit_cost(char32_t cp) noexcept {
    // The mark is one UTF-16 unit and its four digits are four more.
    if (is_escaped(cp)) return 5;
    return cp > 0xFFFF ? 2 : 1;
}

std::size_t utf16_length(std::string_view text) noexcept {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            ++n;
            ++i;
            continue;
        }
        n += next_code_point(text, i) > 0xFFFF ? 2 : 1;
    }
    return n;
}

int hex_digit(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes the escapes: U+FDD0 and four hexadecimal digits naming a character;
// any other U+FDD0 stays.
std::string unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    constexpr std::string_view mark = "\xEF\xB7\x90";  // U+FDD0 in UTF-8
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t at = text.find(mark, i);
        if (at == std::string_view::npos) break;
        out.append(text.substr(i, at - i));
        const std::size_t digits = at + mark.size();
        char32_t cp = 0;
        // A mark with fewer than four bytes after it can't be an escape, and this test keeps the
        // loop below from reading past the end.
        bool ok = digits + 4 <= text.size();
        for (std::size_t k = 0; ok && k < 4; ++k) {
            const int d = hex_digit(text[digits + k]);
            ok = d >= 0;
            cp = cp * 16 + static_cast<char32_t>(d < 0 ? 0 : d);
        }
        // A surrogate is not a character UTF-8 can carry, so such an escape stays as text. Reading
        // then resumes right after the mark, so its digits are copied as ordinary characters.
        if (ok && !(cp >= 0xD800 && cp <= 0xDFFF)) {
            append_utf8(out, cp);
            i = digits + 4;
        } else {
            out.append(mark);
            i = digits;
        }
    }
    out.append(text.substr(i));
    return out;
}

bool valid_key(std::string_view key) noexcept {
    if (key.empty() || key.size() > kDataKeyMaxChars) return false;
    for (const char c : key) {
        const auto b = static_cast<unsigned char>(c);
        if (!is_ascii_letter(b) && !is_ascii_digit(b) && c != '.' && c != '_') return false;
    }
    return true;
}

}  // namespace

void flush_literal_chunk(std::vector<std::string>& pieces, std::string& chunk,
                         std::size_t& literal_units, std::string& piece, std::size_t& piece_units) {
    chunk += '"';
    const std::size_t length = utf16_length(chunk);
    // The length already counts both quotes, and the extra 1 is the "&". An empty piece skips the
    // test, since moving it out would add an empty formula and gain no room.
    if (!piece.empty() && piece_units + length + 1 > kFormulaMaxUnits) {
        pieces.push_back(std::move(piece));
        piece.clear();
        piece_units = 0;
    } else if (!piece.empty()) {
        piece += '&';
        ++piece_units;
    }
    piece += chunk;
    piece_units += length;
    // Leaves the literal open again, the same state ChunkEncoder starts with, so the caller can go
    // on appending at once.
    chunk.assign(1, '"');
    literal_units = 0;
}

namespace {

// Builds the formulas of one text, literal by literal.
class ChunkEncoder {
  public:
    void add(char32_t cp) {
        const std::size_t cost = unit_cost(cp);
        // Tested before anything is appended, so an escape or a surrogate pair stays whole in one
        // literal. With 254 units used, a character above U+FFFF (cost 2) closes the literal at
        // 254 and opens the next.
        if (count_ + cost > kLiteralMaxUnits)
            flush_literal_chunk(formulas_, literal_, count_, formula_, formula_units_);
        count_ += cost;
        if (is_escaped(cp)) {
            append_utf8(literal_, kEscapeMark);
            static constexpr char kHex[] = "0123456789ABCDEF";
            for (int shift = 12; shift >= 0; shift -= 4) literal_ += kHex[(cp >> shift) & 0xF];
        } else if (cp == '"') {
            // Counts as one unit of the literal's 255 although two quotes are written;
            // flush_literal_chunk measures the written form, so the formula bound still sees both.
            literal_ += "\"\"";
        } else {
            append_utf8(literal_, cp);
        }
    }

    std::vector<std::string> finish() {
        // A count of 0 means the literal holds just its opening quote. Flushing it would add an
        // empty literal, and the empty text would yield a formula instead of none.
        if (count_ > 0) flush_literal_chunk(formulas_, literal_, count_, formula_, formula_units_);
        if (!formula_.empty()) formulas_.push_back(std::move(formula_));
        return std::move(formulas_);
    }

  private:
    std::vector<std::string> formulas_;
    std::string formula_;
    std::size_t formula_units_ = 0;
    std::string literal_ = "\"";
    std::size_t count_ = 0;
};

std::string chunk_name(std::string_view key, std::size_t n) {
    return "_cx_" + std::string(key) + '_' + std::to_string(n);
}

}  // namespace

std::vector<std::string> encode_hidden_text(std::string_view text) {
    ChunkEncoder encoder;
    for (std::size_t i = 0; i < text.size();) encoder.add(next_code_point(text, i));
    return encoder.finish();
}

std::string literal_contents(std::string_view formula) {
    std::string out;
    bool inside = false;
    for (std::size_t i = 0; i < formula.size(); ++i) {
        const char c = formula[i];
        if (!inside) {
            // The character that opens the literal is consumed here and not copied.
            inside = c == '"';
            continue;
        }
        if (c != '"') {
            out += c;
        } else if (i + 1 < formula.size() && formula[i + 1] == '"') {
            out += '"';
            ++i;
        } else {
            inside = false;
        }
    }
    return out;
}

std::optional<std::string> read_hidden_text(const model::Workbook& workbook, std::string_view key) {
    return read_hidden_text_in(*workbook.names, key);
}

std::optional<std::string> read_hidden_text_in(std::span<const model::DefinedName> names,
                                               std::string_view key) {
    // Ordered by chunk number, so the order of the names in the workbook doesn't matter when the
    // text is joined.
    std::map<std::uint32_t, const model::DefinedName*> chunks;
    const model::DefinedName* slot = nullptr;
    for (const model::DefinedName& name : names) {
        if (name.scope) continue;
        const DataName parsed = parse_data_name(name.name);
        if (parsed.kind == DataName::Kind::Ordinary || !same_data_key(parsed.key, key)) continue;
        if (parsed.kind == DataName::Kind::Chunk) {
            // The first of several names with the same chunk number is kept, as is the first slot
            // below.
            if (name.hidden) chunks.try_emplace(parsed.chunk, &name);
        } else if (!slot) {
            slot = &name;
        }
    }
    // A formula past the bound of hidden names is damage, refused before
    // its literals are copied.
    const auto oversized = [](const model::DefinedName* name) {
        return name->formula.size() > model::kMaxHiddenNameFormulaBytes;
    };
    std::string text;
    // Without chunk 0 the other chunks are leftovers with no beginning, so the slot is used
    // instead.
    if (chunks.contains(0)) {
        std::uint32_t n = 0;
        for (const auto& [number, name] : chunks) {
            if (number != n) break;  // a gap ends the text
            if (oversized(name)) return std::nullopt;
            text += literal_contents(name->formula);
            // Checked after each chunk, so the joined text stops growing soon after it passes the
            // bound, however many chunks there are.
            if (text.size() > kHiddenTextMaxJoinedBytes) return std::nullopt;
            ++n;
        }
        // Done on the joined text of chunks; a slot's text is returned with any U+FDD0 as it
        // stands.
        if (text.find("\xEF\xB7\x90") != std::string::npos) text = unescape(text);
    } else if (slot) {
        if (oversized(slot)) return std::nullopt;
        text = literal_contents(slot->formula);
    } else {
        return std::nullopt;
    }
    // Counted after unescaping, because an escape takes seven bytes yet stands for one character.
    if (count_lead_bytes_up_to(text, kHiddenTextMaxChars) > kHiddenTextMaxChars)
        return std::nullopt;
    return text;
}

std::optional<nlohmann::json> read_hidden_json(const model::Workbook& workbook,
                                               std::string_view key) {
    const std::optional<std::string> text = read_hidden_text(workbook, key);
    if (!text) return std::nullopt;
    auto value = parse_json_within_depth(*text);
    if (!value) return std::nullopt;
    return std::move(*value);
}

calvix::Expected<void, std::string> store_hidden_texts(model::Workbook& workbook,
                                                       std::span<const HiddenText> entries) {
    std::set<std::string> keys;
    std::vector<model::DefinedName> added;
    for (const HiddenText& entry : entries) {
        if (!valid_key(entry.key))
            return std::unexpected('`' + entry.key +
                                   "` can't name workbook data: use letters, digits, `_` and `.`");
        if (count_lead_bytes_up_to(entry.text, kHiddenTextMaxChars) > kHiddenTextMaxChars)
            return std::unexpected(
                std::string("The data is too large to keep in the workbook (4 MB at most)."));
        // Folding the case here makes `a` and `A` collide, and gives remove_store_names the
        // lower-case keys it needs.
        if (!keys.insert(ascii_lowercase(entry.key)).second)
            return std::unexpected('`' + entry.key + "` is given twice.");
        // An empty text yields no formulas, but its key is already in the set, so storing it
        // erases what the key held.
        std::vector<std::string> formulas = encode_hidden_text(entry.text);
        for (std::size_t n = 0; n < formulas.size(); ++n) {
            model::DefinedName name;
            name.name = chunk_name(entry.key, n);
            name.formula = std::move(formulas[n]);
            name.comment = std::string(kChunkComment);
            name.hidden = true;
            added.push_back(std::move(name));
        }
    }
    std::set<std::string> new_names;
    for (const model::DefinedName& name : added) new_names.insert(ascii_lowercase(name.name));
    for (const model::DefinedName& existing : *workbook.names) {
        // Hidden names don't block. One that equals a new chunk name is itself a hidden chunk of a
        // key being written, and is removed below.
        if (existing.scope || existing.hidden) continue;
        if (new_names.contains(ascii_lowercase(existing.name)))
            return std::unexpected("The workbook has a defined name '" + existing.name +
                                   "', which Tessary needs for its own data. Rename it first.");
    }
    std::vector<model::DefinedName>& names = workbook.names.write();
    // Removal goes first, as the added names match the same keys and would be erased with the old
    // ones.
    remove_store_names(names, keys);
    for (model::DefinedName& name : added) names.push_back(std::move(name));
    return {};
}

nlohmann::json load_hidden_json(const model::Workbook& workbook, std::string_view slot) {
    for (const model::DefinedName& name : *workbook.names) {
        if (name.name != slot) continue;
        const std::string_view refers = name.formula;
        // The size test matters for a lone quote, which is both first and last character and would
        // otherwise pass as a literal.
        if (refers.size() < 2 || refers.front() != '"' || refers.back() != '"') return nullptr;
        std::string inner;
        const std::string_view body = refers.substr(1, refers.size() - 2);
        inner.reserve(body.size());
        for (std::size_t i = 0; i < body.size(); ++i) {
            inner += body[i];
            // Skips the second quote of a doubled pair; the first has just been copied.
            if (body[i] == '"' && i + 1 < body.size() && body[i + 1] == '"') ++i;
        }
        auto value = parse_json_within_depth(inner);
        if (!value) return nullptr;
        return std::move(*value);
    }
    return nullptr;
}

std::optional<nlohmann::json> load_hidden_object(const model::Workbook& workbook,
                                                 std::string_view slot) {
    const bool present = std::ranges::any_of(
        *workbook.names, [&](const model::DefinedName& name) { return name.name == slot; });
    // load_hidden_json returns null for a missing name and for a damaged one alike, so presence
    // has to be settled first to tell them apart.
    if (!present) return nlohmann::json::object();
    nlohmann::json value = load_hidden_json(workbook, slot);
    if (!value.is_object()) return std::nullopt;
    return value;
}

void store_hidden_json(model::Workbook& workbook, std::string_view slot,
                       const nlohmann::json& value) {
    // Bytes that are not valid UTF-8 become U+FFFD; the library's default handler would throw
    // instead.
    const std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string literal = "\"";
    for (const char c : text) {
        if (c == '"') literal += '"';
        literal += c;
    }
    literal += '"';
    std::vector<model::DefinedName>& names = workbook.names.write();
    // Names are matched byte for byte here, so a slot spelled in another case stays beside the new
    // one.
    remove_names_named(names, slot);
    model::DefinedName name;
    name.name = std::string(slot);
    name.formula = std::move(literal);
    name.hidden = true;
    names.push_back(std::move(name));
}

}  // namespace calvix::engine
