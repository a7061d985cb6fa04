// formats/xlsx/write/kept_selections.h — which kept parts, relationships and chart
// sheets a save writes back: the selections of the kept-part step, the
// parts reachable from a relationship, and whether a kept chart sheet can
// still be written (no clash with a model sheet's name, every sheet its
// charts' formulas name still there).
//
// The chart parts of one save are parsed at most once each: KeptChartSheets
// remembers the sheet names every parsed chart part's formulas refer to, so
// thousands of kept chart sheets sharing one chart part cost one parse.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "formats/shared/xml/xml_element.h"
#include "formats/xlsx/passthrough/kept_content.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::xlsx {

// Copies of the relationships whose Id is not in `ids`, in order.
std::vector<Relationship> relationships_without_ids(std::span<const Relationship> relationships,
                                                    const std::unordered_set<std::string>& ids);

// Copies of the kept parts whose part key is not in `keys`, in order.
std::vector<KeptPart> kept_parts_not_present(std::span<const KeptPart> parts,
                                             const std::unordered_set<std::string>& keys);

// Copies of the kept sheets whose relationship Id `ids` maps, with the new
// Id; the others are left out.
std::vector<KeptSheet> kept_sheets_with_new_ids(
    std::span<const KeptSheet> sheets, const std::unordered_map<std::string, std::string>& ids);

// The part keys reachable from the relationship's target through the
// internal relationships of kept parts (the start key always included).
std::unordered_set<std::string> reachable_kept_parts(const KeptContent& kept,
                                                     const Relationship& relationship);

// The sheet names a formula text refers to ("Sheet1!A1", "'Old Data'!B2"),
// in order; bracketed workbook references name no sheet.
std::vector<std::string> formula_sheet_names(std::string_view text);

// The trimmed, non-empty texts of every element named f below `element`,
// in document order.
std::vector<std::string> collect_formula_texts(const XmlElement& element);

class KeptChartSheets {
  public:
    KeptChartSheets(const model::Workbook& workbook, const KeptContent& kept);

    // Whether the kept sheet can be written: its name clashes with no model
    // sheet's (first 31 characters, ASCII case ignored), its relationship is
    // kept, and every sheet named by the formulas of the chart parts it
    // reaches exists.
    bool writable(const KeptSheet& sheet);

    // Chart parts parsed so far.
    std::size_t parses() const noexcept { return parses_; }

  private:
    const std::vector<std::string>& chart_sheet_names(const KeptPart& part);
    bool names_model_sheet(std::string_view name) const;

    const model::Workbook& workbook_;
    const KeptContent& kept_;
    std::unordered_map<std::string, const KeptPart*> parts_by_key_;
    std::unordered_map<std::string, std::vector<std::string>> chart_names_;
    std::size_t parses_ = 0;
};

}  // namespace calvix::xlsx
