// functions/tests/catalogue_rules_test.cpp — the evaluator's rules carried by
// the rows of the built catalogue: each rule on exactly the functions that
// need it, for the functions the catalogue holds so far.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "functions/catalogue.h"

namespace calvix::functions {
namespace {

using Names = std::set<std::string_view>;

// The names of the rows for which `has` holds.
template <class Pred>
Names rows_where(Pred has) {
    Names names;
    for (const FunctionEntry& fn : function_catalogue_init().entries())
        if (has(fn)) names.insert(fn.name);
    return names;
}

// `wanted` cut to the names the catalogue holds.
Names present(Names wanted) {
    Names names;
    for (std::string_view name : wanted)
        if (const FunctionEntry* fn = find_function(name); fn != nullptr && fn->name == name)
            names.insert(name);
    return names;
}

TEST(CatalogueRules, EachRuleOnTheFunctionsThatNeedIt) {
    struct Rule {
        const char* what;
        bool (*has)(const FunctionEntry&);
        Names names;
    };
    const Rule rules[] = {
        {"volatile",
         [](const FunctionEntry& f) { return f.is_volatile; },
         {"NOW", "TODAY", "RAND", "RANDARRAY", "RANDBETWEEN"}},
        {"volatile when collected",
         [](const FunctionEntry& f) { return f.volatile_when_collected; },
         {"OFFSET", "INDIRECT", "CELL", "INFO", "ANCHORARRAY", "_TRO_LEADING", "_TRO_TRAILING",
          "_TRO_ALL"}},
        {"LAMBDA at 2", [](const FunctionEntry& f) { return f.lambda_at == 2; }, {"GROUPBY"}},
        {"LAMBDA at 3", [](const FunctionEntry& f) { return f.lambda_at == 3; }, {"PIVOTBY"}},
        {"LAMBDA elsewhere",
         [](const FunctionEntry& f) {
             return f.lambda_at < 2 || (f.lambda_at > 3 && f.lambda_at != kNoArgPosition);
         },
         {}},
        {"resized sum range",
         [](const FunctionEntry& f) { return f.resizes_sum_range; },
         {"SUMIF", "AVERAGEIF"}},
        {"SUM walk",
         [](const FunctionEntry& f) { return f.stored_cell_walk == StoredCellWalk::Sum; },
         {"SUM"}},
        {"COUNT walk",
         [](const FunctionEntry& f) { return f.stored_cell_walk == StoredCellWalk::Count; },
         {"COUNT"}},
        {"AVERAGE walk",
         [](const FunctionEntry& f) { return f.stored_cell_walk == StoredCellWalk::Average; },
         {"AVERAGE"}},
        {"reference form of XLOOKUP",
         [](const FunctionEntry& f) { return f.lazy_form == LazyForm::XLookupReference; },
         {"XLOOKUP"}},
        {"unlisted",
         [](const FunctionEntry& f) { return !f.listed; },
         {"ANCHORARRAY", "_TRO_LEADING", "_TRO_TRAILING", "_TRO_ALL"}},
        // Pure functions of their arguments: nothing volatile, no LAMBDA, no
        // reference result, no state between calls.
        {"called on a worker thread",
         [](const FunctionEntry& f) { return f.worker_safe; },
         {"ABS",       "AND",     "AVERAGE", "AVERAGEIFS", "CONCATENATE", "COUNT",      "COUNTA",
          "COUNTIFS",  "IF",      "INT",     "LEN",        "LOWER",       "MAX",        "MAXIFS",
          "MIN",       "MINIFS",  "MOD",     "NOT",        "OR",          "PRODUCT",    "ROUND",
          "ROUNDDOWN", "ROUNDUP", "SQRT",    "SUM",        "SUMIFS",      "SUMPRODUCT", "UPPER"}},
        // What one range alone decides, whoever calls it from where.
        {"summarises one range",
         [](const FunctionEntry& f) { return f.summarises_one_range; },
         {"AVERAGEIF", "COUNTA", "COUNTBLANK", "COUNTIF", "MAX", "MIN", "SUMIF"}},
        {"Empty elements kept",
         [](const FunctionEntry& f) { return f.keeps_empty_elements; },
         {"GROUPBY", "PIVOTBY"}},
    };
    for (const Rule& rule : rules) {
        SCOPED_TRACE(rule.what);
        EXPECT_EQ(rows_where(rule.has), present(rule.names));
    }
}

// Every database function takes its criteria area third; nothing else
// takes one.
TEST(CatalogueRules, CriteriaAreaOfTheDatabaseFunctions) {
    for (const FunctionEntry& fn : function_catalogue_init().entries()) {
        SCOPED_TRACE(std::string(fn.name));
        const bool database = fn.category == FunctionCategory::Database;
        EXPECT_EQ(fn.criteria_at, database ? 2 : kNoArgPosition);
    }
}

}  // namespace
}  // namespace calvix::functions
