// formats/xlsx/formula_file_text.cpp — reading formula text from files.
#include "formats/xlsx/formula_file_text.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "formula/expr_builder.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "formula/walk.h"

namespace calvix::xlsx {

std::string_view strip_xlpm_prefix(std::string_view name) {
    static constexpr std::string_view kPrefix = "_xlpm.";
    if (name.size() < kPrefix.size()) return name;
    for (std::size_t i = 0; i < kPrefix.size(); ++i) {
        char c = name[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kPrefix[i]) return name;
    }
    // The rest must start a character, not continue one.
    if (name.size() > kPrefix.size() &&
        (static_cast<unsigned char>(name[kPrefix.size()]) & 0xC0) == 0x80) {
        return name;
    }
    return name.substr(kPrefix.size());
}

namespace {

// Whether "_xlpm." stands anywhere in the text, in any case: without it there
// is nothing to strip and the rewrite is skipped.
bool mentions_xlpm(std::string_view text) {
    for (std::size_t i = text.find('_'); i != std::string_view::npos; i = text.find('_', i + 1)) {
        if (strip_xlpm_prefix(text.substr(i)).size() != text.size() - i) return true;
    }
    return false;
}

// A C0 control other than tab, line feed and carriage return: XML cannot
// carry one, so a writer drops it.
bool is_xml_control(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

}  // namespace

std::string_view without_xml_controls(std::string_view text, std::string& scratch) {
    // Every formula of a sheet passes here: a plain loop over the bytes,
    // which the compiler keeps inline.
    bool any = false;
    for (const char c : text) any |= is_xml_control(c);
    if (!any) return text;
    scratch.clear();
    std::copy_if(text.begin(), text.end(), std::back_inserter(scratch),
                 [](char c) { return !is_xml_control(c); });
    return scratch;
}

std::optional<formula::Expr> formula_tree_from_file(std::string_view text) {
    std::string scratch;
    text = without_xml_controls(text, scratch);
    if (!text.empty() && text.front() == '=') text.remove_prefix(1);
    auto parsed = formula::parse_formula(text);
    if (!parsed) return std::nullopt;
    if (!mentions_xlpm(text)) return std::move(*parsed);
    return formula::rewrite(
        std::move(*parsed),
        [](formula::RewriteContext& ctx, formula::Node node) -> std::optional<formula::NodeId> {
            if (node.kind() == formula::ExprKind::Name) {
                // A bare prefix stays: an empty name would print as nothing.
                const std::string_view stripped = strip_xlpm_prefix(node.name());
                if (stripped.size() == node.name().size() || stripped.empty()) return std::nullopt;
                return ctx.builder().name(stripped);
            }
            if (node.kind() == formula::ExprKind::Func) {
                const std::string_view stripped = strip_xlpm_prefix(node.name());
                if (stripped.size() == node.name().size() || stripped.empty()) return std::nullopt;
                std::vector<formula::NodeId> args;
                args.reserve(node.child_count());
                for (std::uint32_t i = 0; i < node.child_count(); ++i) {
                    args.push_back(ctx.take(node.child(i)));
                }
                const std::string name(stripped);
                return ctx.builder().func(name, args);
            }
            return std::nullopt;
        });
}

std::string formula_from_file(std::string_view text) {
    if (auto tree = formula_tree_from_file(text)) return formula::formula_text(*tree);
    std::string scratch;
    text = without_xml_controls(text, scratch);
    if (!text.empty() && text.front() == '=') text.remove_prefix(1);
    return std::string(text);
}

}  // namespace calvix::xlsx
