// ui/control/tests/reply_fixture.h — a workbook with every kind of value a
// reply of many values carries, and the requests whose replies
// data/value_replies.txt keeps, one line each, as the channel wrote them
// when each reply was still built as a JSON tree.
//
// Sheet1 holds texts with quotes, escapes, control characters, non-ASCII
// and a byte that is not UTF-8, numbers from -0 to the ends of the double
// range, booleans, errors, blanks and a formula; its names stand for ranges,
// arrays, texts, errors and a formula that does not parse; "Long" holds a
// text longer than a cell may show; "Empty" holds nothing.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/cells/formula.h"
#include "model/defined_name.h"
#include "model/workbook.h"

namespace calvix::ui::control::testing {

inline model::Workbook value_reply_workbook() {
    model::Workbook book = model::Workbook::new_workbook();
    model::Sheet& sheet = book.sheet_mut(0);
    const auto text = [&](std::uint32_t row, std::uint32_t col, std::string s) {
        (void)sheet.set_value(row, col, Value::text_from_str(s));
    };
    const auto number = [&](std::uint32_t row, std::uint32_t col, double x) {
        (void)sheet.set_value(row, col, Value::number(x));
    };
    text(0, 0, "say \"hi\"\tand\\ back\nslash");
    text(1, 0, "caf\xC3\xA9 \xE2\x88\x91 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80");
    text(2, 0, std::string("\x01\x1F\x7F\b\f\r", 6));
    text(3, 0,
         "bad\xFF"
         "byte");
    text(4, 0, "");
    number(0, 1, -0.0);
    number(1, 1, 1e300);
    number(2, 1, 5e-324);
    number(3, 1, 0.1);
    number(4, 1, 123456789012345680000.0);
    number(5, 1, 1e-7);
    number(6, 1, 1e16);
    number(7, 1, 3.0);
    (void)sheet.set_value(0, 2, Value::boolean(true));
    (void)sheet.set_value(1, 2, Value::boolean(false));
    (void)sheet.set_value(2, 2, Value::error(ErrorKind::Div0));
    (void)sheet.set_value(3, 2, Value::error(ErrorKind::NA));
    (void)sheet.set_value(4, 2, Value::error(ErrorKind::Ref));
    model::Cell formula{Value::number(0.2),
                        model::FormulaPtr::make(model::Formula::from_text("B4*2")), 0};
    (void)sheet.set_cell(0, 3, std::move(formula));
    number(7, 4, -1.5e-300);

    (void)book.add_sheet("Long");
    (void)book.sheet_mut(1).set_value(0, 0, Value::text_from_str(std::string(33000, 'x')));
    (void)book.add_sheet("Empty");

    auto& names = book.names.write();
    const auto name = [&](std::string text, std::string formula, std::optional<std::uint64_t> scope,
                          std::string comment, bool hidden) {
        model::DefinedName n;
        n.name = std::move(text);
        n.set_formula(std::move(formula));
        n.scope = scope;
        n.comment = std::move(comment);
        n.hidden = hidden;
        names.push_back(std::move(n));
    };
    name("Texts", "Sheet1!$A$1:$D$6", std::nullopt, "note with \"quotes\"\n and caf\xC3\xA9",
         false);
    name("Consts", "{1,\"a\"\"b\";TRUE,#N/A}", std::nullopt, "", false);
    name("Ratio", "1/0", std::nullopt, "", false);
    name("Broken", "SUM(", std::nullopt, "\t", false);
    name("Greeting", "\"caf\xC3\xA9 \"\"x\"\"\"", std::nullopt, "", false);
    name("Local", "Sheet1!$B$1", 0, "scoped", false);
    name("Secret", "42", std::nullopt, "", true);
    name("Huge", "1E+300*1E+300", std::nullopt, "", false);
    name("Blank", "Sheet1!$F$1", std::nullopt, "", false);
    name("Flag", "TRUE", std::nullopt, "", false);
    name("Tiny", "Sheet1!$B$3:$B$3", std::nullopt, "", false);
    name("Elsewhere", "Long!$B$1:$C$2", 2, "", false);
    return book;
}

// The request lines, in the order of the expected reply lines.
inline std::vector<std::string> value_reply_requests() {
    return {
        R"j({"id":1,"method":"formulas.nameManager","params":{}})j",
        R"j({"id":2,"method":"command","params":{"command":"formulas.nameManager"}})j",
        R"j({"id":3,"method":"formulas.evaluateFormula","params":{"cell":"H1","formula":"=IF(C1,A1&A2,B2)+SUM(B1:B8)*COUNTA(A1:C5)"}})j",
        R"j({"id":4,"method":"formulas.evaluateFormula","params":{"cell":"D1"}})j",
        R"j({"id":5,"method":"formulas.evaluateFormula","params":{"formula":"B1*1+{1,2;3,4}/B1&A1:A5"}})j",
        R"j({"id":6,"method":"command","params":{"command":"formulas.evaluateFormula","params":{"formula":"B1*-1+B3*B2"}}})j",
        R"j({"id":7,"method":"sheet.read","params":{"range":"A1:F9"}})j",
        R"j({"id":8,"method":"sheet.read","params":{"range":"A1:F9","formulas":true}})j",
        R"j({"id":9,"method":"sheet.read","params":{"range":"A1:F9","formatted":true}})j",
        R"j({"id":10,"method":"sheet.read","params":{"range":"B:B"}})j",
        R"j({"id":11,"method":"sheet.read","params":{"sheet":"Long"}})j",
        R"j({"id":12,"method":"sheet.read","params":{"sheet":"Empty"}})j",
        R"j({"id":13,"method":"sheet.read","params":{"range":"A1:ZZ100000"}})j",
        R"j({"id":14,"method":"command","params":{"command":"sheet.read","params":{"range":"E8:A1"}}})j",
        R"j({"id":15,"method":"formulas.evaluateFormula","params":{"formula":"SUM("}})j",
    };
}

}  // namespace calvix::ui::control::testing
