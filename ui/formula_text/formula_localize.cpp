// ui/formula_text/formula_localize.cpp — formula text between the stored
// English form and the Spanish form the interface shows.
#include "ui/formula_text/formula_localize.h"

#include <charconv>
#include <cmath>

#include "core/function_names.h"
#include "core/name_compare.h"
#include "core/small_vector.h"
#include "core/unicode.h"
#include "engine/command_families/edit/cell_entry.h"
#include "formula/expr_builder.h"
#include "formula/lexer.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "model/workbook.h"

namespace calvix::ui {

namespace {

// Converts formula text by way of an expression tree. To show a stored formula, the text is
// parsed, TreeConverter swaps function names and logical words, the tree is printed, and a pass
// over the printed tokens swaps separators and decimal marks. Typed text goes the other way: the
// parser takes the Spanish separators itself, then TreeConverter restores the English names. In
// both directions a vector of LET and LAMBDA names grows and shrinks with the walk and stops a
// word in use from being translated.
constexpr std::string_view kUdfPrefix = "_xludf.";

// Rebuilds a tree with function names and logical words of the other
// language. Recursion is bounded by kLocalizeDepthMax.
class TreeConverter {
  public:
    // Keeps references to the workbook and to the caller's scope vector, so both must outlive the
    // converter.
    TreeConverter(const model::Workbook& workbook, std::size_t sheet,
                  std::vector<std::string>& scope, bool to_spanish)
        : workbook_(workbook), sheet_(sheet), scope_(scope), to_spanish_(to_spanish) {}

    // The new tree grows in builder_ while the old one is read, and replaces it once the whole
    // walk has succeeded. A failure therefore leaves the caller's tree as it was: the half-built
    // nodes are dropped and the scope is cut back to its length on entry.
    std::optional<std::string> run(formula::Expr& tree, std::size_t depth) {
        const std::size_t mark = scope_.size();
        auto root = walk(tree.root(), depth);
        scope_.resize(mark);
        if (!root) {
            builder_.clear();
            return std::move(root.error());
        }
        tree = builder_.finish(*root);
        return std::nullopt;
    }

  private:
    // A word that means something of its own in this formula: a LET or
    // LAMBDA name in force, a defined name visible from the sheet, a table.
    bool taken(std::string_view word) const {
        // Names bound by outer calls are still in the vector while inner nodes are walked, so they
        // block a translation there too.
        for (const std::string& name : scope_)
            if (eq_ignore_case(name, word)) return true;
        return workbook_.find_name(word, sheet_) != nullptr ||
               workbook_.find_table(word).has_value();
    }

    // A node taken over unchanged (leaves without the deep copy's stack).
    formula::NodeId keep(formula::Node n) {
        return n.child_count() == 0 ? builder_.rebuild(n, {}) : builder_.copy(n);
    }

    [[nodiscard]] calvix::Expected<formula::NodeId, std::string> walk(formula::Node n,
                                                                      std::size_t depth) {
        // A whole formula's root comes in at depth 0, so a node at exactly kLocalizeDepthMax still
        // passes and the next level down fails.
        if (depth > kLocalizeDepthMax) return std::unexpected(std::string(kNestedTooDeeply));
        switch (n.kind()) {
            case formula::ExprKind::Bool:
                if (to_spanish_) {
                    const std::string_view word = n.boolean() ? "VERDADERO" : "FALSO";
                    // The Spanish word goes in as a Name node so that it is printed letter for
                    // letter. If VERDADERO is, say, a defined name, the Bool node stays and is
                    // shown as TRUE.
                    if (!taken(word)) return builder_.name(word);
                }
                return keep(n);
            case formula::ExprKind::Name:
                // Reverses the Bool case: a typed VERDADERO arrives as a Name and becomes a Bool
                // node, unless the formula or workbook has something of that name, which it then
                // goes on naming.
                if (!to_spanish_ && !taken(n.name()))
                    if (const auto truth = local_bool_word(n.name()))
                        return builder_.boolean(*truth);
                return keep(n);
            case formula::ExprKind::Func:
                return walk_call(n, depth);
            case formula::ExprKind::Array:
                // The Spanish parser reads VERDADERO and FALSO inside braces
                // itself, so only the shown form needs its elements walked.
                if (!to_spanish_) return keep(n);
                return walk_children(n, depth);
            case formula::ExprKind::Unary:
            case formula::ExprKind::Binary:
            case formula::ExprKind::Call:
            case formula::ExprKind::Paren:
                return walk_children(n, depth);
            default:
                // Kinds not listed are taken over whole, without a walk through what lies below
                // them.
                return keep(n);
        }
    }

    [[nodiscard]] calvix::Expected<formula::NodeId, std::string> walk_children(formula::Node n,
                                                                               std::size_t depth) {
        // Children are converted before their parent, because rebuild needs their new ids; the
        // first error is passed up as it is.
        SmallVector<formula::NodeId, 8> children(n.child_count());
        for (std::uint32_t i = 0; i < n.child_count(); ++i) {
            auto child = walk(n.child(i), depth + 1);
            if (!child) return child;
            children.data()[i] = *child;
        }
        return builder_.rebuild(n, children.span());
    }

    [[nodiscard]] calvix::Expected<formula::NodeId, std::string> walk_call(formula::Node n,
                                                                           std::size_t depth) {
        const std::string_view name = n.name();
        const std::uint32_t argc = n.arg_count();
        SmallVector<formula::NodeId, 8> args(argc);
        const std::size_t mark = scope_.size();
        // Parks the error in failure_ and answers false, so that every branch below meets at the
        // one exit where the scope is restored.
        const auto walk_arg = [&](std::uint32_t i) -> bool {
            auto id = walk(n.arg(i), depth + 1);
            if (!id) {
                failure_ = std::move(id.error());
                return false;
            }
            args.data()[i] = *id;
            return true;
        };
        // For the names that LET and LAMBDA declare: walking them could turn a variable called
        // VERDADERO into a boolean before it is bound.
        const auto keep_arg = [&](std::uint32_t i) { args.data()[i] = keep(n.arg(i)); };
        const auto bind = [&](std::uint32_t i) {
            if (n.arg(i).is(formula::ExprKind::Name)) scope_.emplace_back(n.arg(i).name());
        };

        bool ok = true;
        std::string_view new_name = name;
        // Name and value pairs plus a final result make an odd count from 3 up. With 5 arguments
        // the loop takes i = 0 and 2, and argument 4 is the result. Other counts go to the general
        // branch.
        if (name == "LET" && argc >= 3 && argc % 2 == 1) {
            for (std::uint32_t i = 0; ok && i + 1 < argc; i += 2) {
                keep_arg(i);
                // The value is walked before its name is bound, so the name is not yet in force in
                // its own value but is in what follows. Reading LET(VERDADERO;VERDADERO;VERDADERO)
                // gives the name, then TRUE, then the name again, provided the workbook does not
                // define that word.
                ok = walk_arg(i + 1);
                bind(i);
            }
            ok = ok && walk_arg(argc - 1);
        } else if (name == "LAMBDA" && argc > 0) {
            // Parameters are bound first, then the last argument, the body, is walked with them in
            // force. With a single argument there is nothing to bind.
            for (std::uint32_t i = 0; i + 1 < argc; ++i) {
                keep_arg(i);
                bind(i);
            }
            ok = walk_arg(argc - 1);
        } else {
            if (to_spanish_) {
                const std::string_view local = to_local_function_name(true, name);
                // Both spellings have to be free: if the local one were a defined name, the shown
                // text would read back as that name and not as this function.
                if (!taken(name) && !taken(local)) new_name = local;
            } else if (!taken(name)) {
                new_name = to_english_function_name(true, name);
            }
            for (std::uint32_t i = 0; ok && i < argc; ++i) ok = walk_arg(i);
        }
        // Runs on success and failure alike, so names bound in this call do not reach its
        // siblings.
        scope_.resize(mark);
        if (!ok) return std::unexpected(std::move(failure_));
        // The name may view the tree's own characters: copy it before the
        // builder grows.
        const std::string held(new_name);
        return builder_.func(held, args.span());
    }

    const model::Workbook& workbook_;
    std::size_t sheet_;
    std::vector<std::string>& scope_;
    bool to_spanish_;
    formula::ExprBuilder builder_;
    std::string failure_;
};

// Whether some node lies deeper than the limit, found with an explicit stack.
bool nested_too_deeply(const formula::Expr& tree) {
    std::vector<std::pair<formula::Node, std::size_t>> pending{{tree.root(), 0}};
    while (!pending.empty()) {
        // Taken as a copy, since pop_back and emplace_back would leave a reference into the vector
        // dangling.
        const auto [n, depth] = pending.back();
        pending.pop_back();
        if (depth > kLocalizeDepthMax) return true;
        for (std::uint32_t i = 0; i < n.child_count(); ++i)
            pending.emplace_back(n.child(i), depth + 1);
    }
    return false;
}

// A quick filter that can also hit text inside a string literal, so a match just means that the
// tokens are worth a look.
bool contains_udf_prefix(std::string_view text) {
    return ascii_lowercase(text).find(kUdfPrefix) != std::string::npos;
}

// A name of a started call: ASCII letters, digits, "_" and ".", or
// non-ASCII letters and digits.
bool is_call_name(std::string_view name) noexcept {
    if (name.empty()) return false;
    for (std::size_t pos = 0; pos < name.size();) {
        const char32_t cp = next_code_point(name, pos);
        if (cp < 0x80) {
            // Operators, spaces and brackets fail here, so =1+SUM( is not taken for a started
            // call.
            if (!is_ascii_letter(cp) && !is_ascii_digit(cp) && cp != U'_' && cp != U'.')
                return false;
        } else if (!is_alphanumeric(cp)) {
            return false;
        }
    }
    return true;
}

// Reads "-3.5", "+2", "1e3"; false for anything else, non-finite included.
bool reads_as_finite_number(std::string_view text) noexcept {
    // from_chars refuses a leading plus, so one is dropped. With a second sign behind it the plus
    // stays, and +-3 is rejected.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, which turns down "3 kg", and isfinite turns down the words
    // inf and nan, which from_chars accepts.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

bool is_ascii_letter_byte(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::optional<std::string> localize_tree(formula::Expr& tree, const model::Workbook& workbook,
                                         std::size_t sheet, std::vector<std::string>& scope_names,
                                         std::size_t depth) {
    return TreeConverter(workbook, sheet, scope_names, true).run(tree, depth);
}

std::optional<std::string> delocalize_tree(formula::Expr& tree, const model::Workbook& workbook,
                                           std::size_t sheet, std::vector<std::string>& scope_names,
                                           std::size_t depth) {
    return TreeConverter(workbook, sheet, scope_names, false).run(tree, depth);
}

calvix::Expected<std::string, std::string> print_localized_formula(const formula::Expr& tree,
                                                                   const model::Workbook& workbook,
                                                                   std::size_t sheet) {
    if (nested_too_deeply(tree)) return std::unexpected(std::string(kNestedTooDeeply));
    // The conversion replaces the tree it is given, so it works on a copy and the caller's tree
    // stays English.
    formula::Expr local = tree;
    std::vector<std::string> scope;
    if (auto error = localize_tree(local, workbook, sheet, scope, 0))
        return std::unexpected(std::move(*error));
    const std::string printed = formula::formula_text(local);
    // Words are Spanish by now but separators are still English, so the lexer runs with false.
    // Working on tokens leaves commas and points inside string literals alone.
    auto tokens = formula::lex_formula(printed, false);
    if (!tokens) return std::unexpected(std::move(tokens.error().message));

    std::string out;
    out.reserve(printed.size() + 8);
    std::size_t pos = 0;
    int braces = 0;
    for (const formula::Token& token : *tokens) {
        if (token.kind == formula::TokenKind::Eof) break;
        // Carries over what lies between two tokens, such as spaces.
        out.append(printed, pos, token.start - pos);
        const std::string_view source(printed.data() + token.start, token.end - token.start);
        pos = token.end;
        switch (token.kind) {
            case formula::TokenKind::Number:
                for (const char c : source) out += c == '.' ? ',' : c;
                continue;
            case formula::TokenKind::Comma:
                // Inside braces a comma parts columns. Names aside, SUM(1.5,{1,2}) comes out as
                // SUM(1,5;{1\2}).
                out += braces > 0 ? '\\' : ';';
                continue;
            case formula::TokenKind::LBrace:
                ++braces;
                break;
            case formula::TokenKind::RBrace:
                if (braces > 0) --braces;
                break;
            default:
                break;
        }
        out += source;
    }
    out.append(printed, pos);
    return out;
}

std::string strip_udf_prefixes(std::string_view text, bool localized) {
    if (!text.starts_with('=')) return std::string(text);
    const std::string_view body = text.substr(1);
    if (!contains_udf_prefix(body)) return std::string(text);
    auto tokens = formula::lex_formula(body, localized);
    if (!tokens) return std::string(text);
    std::string out = "=";
    std::size_t pos = 0;
    for (const formula::Token& token : *tokens) {
        if (token.kind != formula::TokenKind::Func || token.end - token.start < kUdfPrefix.size())
            continue;
        const std::string_view head = body.substr(token.start, kUdfPrefix.size());
        if (!eq_ignore_ascii_case(head, kUdfPrefix)) continue;
        out.append(body.substr(pos, token.start - pos));
        // Moving pos past the prefix leaves it out of the next append: for =_xludf.F(1) the token
        // starts at 0 in body, pos becomes 7 and the final append adds F(1).
        pos = token.start + kUdfPrefix.size();
    }
    out.append(body.substr(pos));
    return out;
}

std::string localize_formula_text(std::string_view text, bool spanish,
                                  const model::Workbook& workbook, std::size_t sheet) {
    if (!spanish) return strip_udf_prefixes(text, false);
    if (!text.starts_with('=')) return std::string(text);
    auto tree = formula::parse_formula(text);
    if (!tree) return strip_udf_prefixes(text, true);
    auto printed = print_localized_formula(*tree, workbook, sheet);
    if (!printed) return strip_udf_prefixes(text, true);
    // The printed text has no equals sign and already uses Spanish separators, hence the added "="
    // and the true.
    return strip_udf_prefixes("=" + *printed, true);
}

std::string localize_function_call_text(std::string_view text, bool spanish,
                                        const model::Workbook& workbook, std::size_t sheet) {
    // The shortest started call is =F(, of size 3. Cutting the first and last characters leaves
    // the name, so =SUM( gives SUM.
    const bool call_form = text.size() >= 3 && text.front() == '=' && text.back() == '(' &&
                           is_call_name(text.substr(1, text.size() - 2));
    if (!call_form) return localize_formula_text(text, spanish, workbook, sheet);
    const std::string_view name = text.substr(1, text.size() - 2);
    std::string_view shown = to_local_function_name(spanish, name);
    if (workbook.find_name(shown, sheet) != nullptr || workbook.find_table(shown)) shown = name;
    return "=" + std::string(shown) + "(";
}

calvix::Expected<formula::Expr, std::string> parse_localized_formula(
    std::string_view text, bool spanish, const model::Workbook& workbook, std::size_t sheet) {
    auto tree = formula::parse_formula(text, spanish);
    if (!tree) return std::unexpected(std::move(tree.error().message));
    if (!spanish) return std::move(*tree);
    // The parser has dealt with separators and decimal marks, but names and logical words in the
    // tree are still Spanish. A whole formula starts with no names in force.
    std::vector<std::string> scope;
    if (auto error = delocalize_tree(*tree, workbook, sheet, scope, 0))
        return std::unexpected(std::move(*error));
    return std::move(*tree);
}

calvix::Expected<std::string, std::string> delocalize_formula_text(
    std::string_view text, bool spanish, const model::Workbook& workbook, std::size_t sheet,
    std::uint32_t row, std::uint32_t col) {
    const model::Sheet* target = workbook.find_sheet(sheet);
    if (target) {
        model::CellPtr cell = target->cells().get(row, col);
        if (cell && cell->has_formula()) {
            std::string stored = cell->input_text();
            // A hidden prefix cannot be recovered from the typed text, so an unchanged text has to
            // yield the stored one. This comes before the early return for English because the
            // prefix is hidden there too. Searching for the prefix first spares other formulas the
            // conversion.
            if (contains_udf_prefix(stored) &&
                text == localize_formula_text(stored, spanish, workbook, sheet))
                return stored;
        }
    }
    if (!spanish) return std::string(text);

    const std::uint32_t style = target ? target->style_at(row, col) : 0;
    // "@" is the text number format: in such a cell 1,5 or =SUMA(1;2) stays as typed.
    if (workbook.styles->get(style).num_fmt.view() == "@") return std::string(text);

    // A sign starts a formula when a letter or an opening bracket follows: +A1 and -(2) go to the
    // parser, -3,5 to the number code below.
    const bool formula_like =
        text.starts_with('=') || (text.size() > 1 && (text[0] == '+' || text[0] == '-') &&
                                  (is_ascii_letter_byte(text[1]) || text[1] == '('));
    if (formula_like) {
        auto tree = engine::parse_entered_formula(
            text, [&](std::string_view t) -> calvix::Expected<formula::Expr, formula::ParseError> {
                auto read = parse_localized_formula(t, true, workbook, sheet);
                // The localized parser reports a message alone, so position 0 fills the other
                // field.
                if (!read) return std::unexpected(formula::ParseError{std::move(read.error()), 0});
                return std::move(*read);
            });
        if (!tree) return std::unexpected(tree.error().text());
        return "=" + formula::formula_text(*tree);
    }

    const std::string_view trimmed = trim_white_space(text);
    std::string number(trimmed);
    // 12,5% becomes 12.5%, is tested as 12.5 and is returned with its percent sign. 1,234.5
    // becomes 1.234.5, which does not read to its end as a number, so the text is returned as
    // typed.
    for (char& c : number)
        if (c == ',') c = '.';
    std::string_view digits = number;
    if (digits.ends_with('%')) digits.remove_suffix(1);
    if (reads_as_finite_number(digits)) return number;
    return std::string(text);
}

}  // namespace calvix::ui
