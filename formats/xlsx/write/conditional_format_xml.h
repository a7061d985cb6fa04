// formats/xlsx/write/conditional_format_xml.h — a sheet's conditional formats as
// `conditionalFormatting` elements (one `cfRule` each), with the numbering of
// their priorities and the worksheet extension entry that solid (gradient
// off) data bars need.
//
// Rules that apply a style refer to it by dxfId in the save's DxfList; rules
// without a style of their own (colour scales, data bars, icon sets) carry
// none. Formulas are written in file form; the formulas that a text, blank,
// error or date-period condition stands for are generated against the anchor
// cell, the start of the format's first range. The defined names a formula
// sees (`names`, those of the sheet the formats belong to) decide its file
// text as they do a cell's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/xlsx/write/dxf_list.h"
#include "formats/xlsx/write/formula_names.h"
#include "model/rules/conditional_format.h"
#include "model/sheet.h"

namespace calvix::xlsx {

// The written priority of each format, by list position: 1 plus its place
// when all formats (those without ranges too) are sorted stably by their
// stored priority.
std::vector<std::uint32_t> written_cf_priorities(const std::vector<model::CondFormat>& formats);

// The text as a formula string literal: quoted, inner quotes doubled.
std::string formula_string_literal(std::string_view text);

// Appends `<formula>` with the formula's file text, escaped.
void cf_formula_element(std::string& out, std::string_view formula, const FormulaNames& names = {});

// Appends one `cfvo` threshold element.
void cfvo_xml(std::string& out, const model::CfValueKind& value, const FormulaNames& names = {});
// Appends one `x14:cfvo` threshold element of the extension entry.
void x14_cfvo_xml(std::string& out, const model::CfValueKind& value,
                  const FormulaNames& names = {});

// Appends the `cfRule` element of one format under its written priority,
// interning the rule's style in `dxfs` when it has one.
void write_conditional_format(std::string& out, const model::CondFormat& format,
                              std::uint32_t priority, DxfList& dxfs,
                              const FormulaNames& names = {});

// Appends one `conditionalFormatting` element per format with ranges, in list
// order; `priorities` is written_cf_priorities of the sheet's formats.
void write_conditional_formatting(std::string& out, const model::Sheet& sheet,
                                  const std::vector<std::uint32_t>& priorities, DxfList& dxfs,
                                  const FormulaNames& names);

// True when a format with ranges holds a data bar with gradient off.
bool has_solid_data_bars(const model::Sheet& sheet);

// Appends the `ext` entry of the worksheet's `extLst` that carries the solid
// data bars (nothing when there are none); it is the first child of
// `extLst`.
void write_data_bar_extension(std::string& out, const model::Sheet& sheet,
                              const std::vector<std::uint32_t>& priorities,
                              const FormulaNames& names);

}  // namespace calvix::xlsx
