// model/defined_name.h — DefinedName: a name that stands for a reference, a
// constant, an expression or a LAMBDA function, workbook-wide or scoped to
// one sheet.
//
// Two names may share a spelling when their scopes differ; look-ups ignore
// ASCII letter case (Workbook::find_name). A scope is a sheet's index in the
// workbook's sheet list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/cells/formula.h"

namespace calvix::model {

struct DefinedName {
    // The name as written.
    std::string name;
    // The index of the sheet the name belongs to; none for a workbook-wide name.
    std::optional<std::uint64_t> scope;
    // What the name stands for, in formula syntax.
    std::string formula;
    // The name's comment; empty when it has none.
    std::string comment;
    // Hidden from the user (the program keeps internal data in hidden names).
    bool hidden = false;
    // The parsed formula, shared between workbook versions; empty until
    // keep_parsed or set_formula makes it.
    FormulaPtr parsed;

    // Parses `formula` into `parsed`.
    void keep_parsed();
    // Replaces `formula` and parses it.
    void set_formula(std::string text);
    // The kept record when it was made from the present `formula`: its tree
    // (absent when the text does not parse). Null when there is no such
    // record, and the caller parses the text itself.
    const Formula* kept_formula() const noexcept;

    // True when formulas may call the name like a function: its formula,
    // after any leading "=" signs and then any leading white space, begins
    // with LAMBDA in any ASCII case directly followed by "(".
    bool is_lambda() const noexcept;

    // Equal saved fields; the kept tree follows from the formula and is not
    // compared.
    friend bool operator==(const DefinedName& a, const DefinedName& b) noexcept {
        return a.name == b.name && a.scope == b.scope && a.formula == b.formula &&
               a.comment == b.comment && a.hidden == b.hidden;
    }
};

}  // namespace calvix::model
