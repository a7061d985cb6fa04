// formats/xlsx/write/kept_selections.cpp — selections of kept records, reachability
// through kept relationships, and the chart-sheet check with its per-save
// cache of parsed chart parts.
#include "formats/xlsx/write/kept_selections.h"

#include <deque>

#include "formats/shared/part_name.h"
#include "formats/shared/xml/xml_tree.h"
#include "formats/xlsx/name_matching.h"
#include "model/workbook.h"

namespace calvix::xlsx {

// Decides which kept records a save can still write. The selection functions return filtered
// copies in the original order, and the reachability walk follows internal relationships from one
// target to a set of part keys. KeptChartSheets joins these with a formula scan: for a chart sheet
// it walks to the chart parts, collects their formula texts, extracts the sheet names and looks
// each up in the workbook. It holds references to the workbook and the kept content, and pointers
// into the latter's parts, so both must outlive it and the parts must not be moved.
std::vector<Relationship> relationships_without_ids(std::span<const Relationship> relationships,
                                                    const std::unordered_set<std::string>& ids) {
    std::vector<Relationship> out;
    for (const Relationship& r : relationships)
        if (!ids.contains(r.id)) out.push_back(r);
    return out;
}

std::vector<KeptPart> kept_parts_not_present(std::span<const KeptPart> parts,
                                             const std::unordered_set<std::string>& keys) {
    std::vector<KeptPart> out;
    for (const KeptPart& p : parts)
        if (!keys.contains(part_key(p.name))) out.push_back(p);
    return out;
}

std::vector<KeptSheet> kept_sheets_with_new_ids(
    std::span<const KeptSheet> sheets, const std::unordered_map<std::string, std::string>& ids) {
    std::vector<KeptSheet> out;
    for (const KeptSheet& s : sheets) {
        const auto it = ids.find(s.relationship_id);
        if (it == ids.end()) continue;
        KeptSheet copy = s;
        copy.relationship_id = it->second;
        out.push_back(std::move(copy));
    }
    return out;
}

namespace {

using PartsByKey = std::unordered_map<std::string, const KeptPart*>;

// When two parts share a key, emplace keeps the first, the same choice copy_kept_parts makes when
// writing.
PartsByKey parts_by_key(const KeptContent& kept) {
    PartsByKey by_key;
    for (const KeptPart& p : kept.parts) by_key.emplace(part_key(p.name), &p);
    return by_key;
}

// Breadth-first walk over part keys. The seen set ends cycles, such as two parts that refer to
// each other. A key without a kept part still lands in the result but leads nowhere, so callers
// look keys up before using them.
std::unordered_set<std::string> reachable(const PartsByKey& by_key, std::string_view target) {
    std::unordered_set<std::string> seen;
    std::deque<std::string> queue{part_key(target)};
    while (!queue.empty()) {
        std::string key = std::move(queue.front());
        queue.pop_front();
        if (!seen.insert(key).second) continue;
        const auto it = by_key.find(key);
        if (it == by_key.end()) continue;
        for (const Relationship& r : it->second->relationships)
            if (!r.external) queue.push_back(part_key(r.target));
    }
    return seen;
}

}  // namespace

std::unordered_set<std::string> reachable_kept_parts(const KeptContent& kept,
                                                     const Relationship& relationship) {
    return reachable(parts_by_key(kept), relationship.target);
}

// Scans left to right for names followed by '!'. In "SUM('It''s'!A1,Data!B2)" the token SUM stops
// at '(' and is passed over, the quoted run gives It's, A1 stops at ',', Data stops at '!' and is
// taken, and B2 stops at ')'. The result is It's, Data.
std::vector<std::string> formula_sheet_names(std::string_view text) {
    std::vector<std::string> names;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\'') {
            std::string name;
            std::size_t j = i + 1;
            bool closed = false;
            while (j < text.size()) {
                if (text[j] == '\'') {
                    // A doubled quote inside a quoted name stands for one quote and does not close
                    // the name.
                    if (j + 1 < text.size() && text[j + 1] == '\'') {
                        name += '\'';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                name += text[j++];
            }
            // An unclosed quote ends the scan; the names found before it are still returned.
            if (!closed) break;
            if (j + 1 < text.size() && text[j + 1] == '!') {
                if (!name.empty() && name[0] != '[') names.push_back(std::move(name));
                i = j + 2;
            } else {
                i = j + 1;
            }
            continue;
        }
        const std::size_t end = text.find_first_of(" !'(),", i);
        // Without a further delimiter there can be no '!' after this token, so nothing is left to
        // find.
        if (end == std::string_view::npos) break;
        if (end == i) {
            ++i;
            continue;
        }
        const std::string_view token = text.substr(i, end - i);
        if (text[end] == '!' && token[0] != '[') {
            names.emplace_back(token);
            i = end + 1;
        } else {
            // Stays on the delimiter instead of stepping past it, so that a quote found here opens
            // a quoted name in the next round.
            i = end;
        }
    }
    return names;
}

std::vector<std::string> collect_formula_texts(const XmlElement& element) {
    std::vector<std::string> texts;
    // An explicit stack replaces recursion, so deep nesting does not use up the call stack.
    // Children are pushed last to first, which makes the first child come off next and keeps
    // document order.
    std::vector<const XmlElement*> pending{&element};
    while (!pending.empty()) {
        const XmlElement* e = pending.back();
        pending.pop_back();
        if (e->name == "f") {
            const std::size_t first = e->text.find_first_not_of(" \t\r\n");
            if (first != std::string::npos) {
                const std::size_t last = e->text.find_last_not_of(" \t\r\n");
                texts.push_back(e->text.substr(first, last - first + 1));
            }
        }
        for (auto it = e->children.rbegin(); it != e->children.rend(); ++it)
            pending.push_back(&*it);
    }
    return texts;
}

KeptChartSheets::KeptChartSheets(const model::Workbook& workbook, const KeptContent& kept)
    : workbook_(workbook), kept_(kept), parts_by_key_(parts_by_key(kept)) {}

bool KeptChartSheets::names_model_sheet(std::string_view name) const {
    for (std::size_t i = 0; i < workbook_.sheets.size(); ++i) {
        const std::string& sheet = workbook_.sheet(i).name;
        // Sheet names are limited to 31 characters, so two names that agree that far count as the
        // same sheet.
        const std::string_view a = first_chars(sheet, 31);
        const std::string_view b = first_chars(name, 31);
        // Equal sizes are also what makes indexing b with a's positions valid below.
        if (a.size() != b.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < a.size() && same; ++k) {
            // Folds A to Z alone; bytes of other characters must match exactly.
            const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
            same = fold(a[k]) == fold(b[k]);
        }
        if (same) return true;
    }
    return false;
}

// The returned reference stays valid while further parts are cached, because an unordered_map does
// not move its elements when it grows. A part that does not parse is cached with an empty list, so
// it names no sheet and is not parsed again.
const std::vector<std::string>& KeptChartSheets::chart_sheet_names(const KeptPart& part) {
    const std::string key = part_key(part.name);
    if (const auto it = chart_names_.find(key); it != chart_names_.end()) return it->second;
    std::vector<std::string> names;
    ++parses_;
    if (auto tree = parse_xml_tree(part.bytes())) {
        for (const std::string& text : collect_formula_texts(*tree))
            for (std::string& name : formula_sheet_names(text)) names.push_back(std::move(name));
    }
    return chart_names_.emplace(key, std::move(names)).first->second;
}

bool KeptChartSheets::writable(const KeptSheet& sheet) {
    if (names_model_sheet(sheet.name)) return false;
    const Relationship* link = nullptr;
    for (const Relationship& r : kept_.relationships) {
        if (r.id == sheet.relationship_id) {
            link = &r;
            break;
        }
    }
    if (!link) return false;
    for (const std::string& key : reachable(parts_by_key_, link->target)) {
        const auto it = parts_by_key_.find(key);
        // Keys without a kept part are passed over, as are parts whose content type lacks "chart",
        // so drawings or images on the way are not parsed.
        if (it == parts_by_key_.end() ||
            it->second->content_type.find("chart") == std::string::npos)
            continue;
        // One missing sheet is enough to refuse: with charts naming Data and Old and a workbook
        // holding just Data, the result is false. Charts whose formulas name no sheet do not
        // hinder writing.
        for (const std::string& name : chart_sheet_names(*it->second))
            if (!names_model_sheet(name)) return false;
    }
    return true;
}

}  // namespace calvix::xlsx
