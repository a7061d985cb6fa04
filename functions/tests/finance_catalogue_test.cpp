// functions/tests/finance_catalogue_test.cpp — the rows of the financial
// section: names in order, texts, arity, argument kinds and categories.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "functions/catalogue.h"
#include "functions/finance/catalogue.h"
#include "functions/limits.h"
#include "functions/tests/section_rows.h"

namespace calvix::functions {
namespace {

// Compares a hand-written table of expected rows with the catalogue entries that finance_section()
// returns, then looks the same functions up through find_function(). The table drives the first
// two tests: one pairs rows with entries by position, the other asks for each row's name, so a
// function has to be both listed in its section and findable in the whole catalogue. The last test
// uses its own short list, because the table has no field for the single-cell flags. Adding,
// removing or moving a function in the section means making the same change at the same place in
// the table.
constexpr std::uint32_t kFinanceCatalogueAny = kUnlimitedArgs;
using C = FunctionCategory;

// One expected entry. The table is written out by hand and not derived from the section, so a
// change to an entry shows up as a difference here instead of changing both sides at once.
struct FinanceCatalogueRow {
    // The views point at string literals, which live as long as the program, so the table owns no
    // text and can be read from any test.
    std::string_view name, signature, description;
    // Both bounds are inclusive and agree with the brackets in the signature: PMT has three plain
    // and two bracketed parameters, hence 3 and 5. CUMIPMT has no bracketed one, so its type is
    // required and both bounds are 6. NPV has no upper bound and uses the constant above.
    std::uint32_t min_args, max_args;
    // The string has one digit for each kind the entry stores, which can be fewer than the
    // arguments it accepts: PMT takes up to five arguments but stores a single kind, "1", and NPV
    // stores "10" for an open-ended list.
    std::string_view kinds;  // one digit per position, 1 Scalar, 0 Whole
    // Kept per row because the section is not uniform: EUROCONVERT is expected under AddIn, the
    // other rows under Financial.
    FunctionCategory category;
};

// clang-format off
const FinanceCatalogueRow kFinanceCatalogueRows[] = {
    {"PMT", "PMT(rate, nper, pv, [fv], [type])", "Periodic payment for a loan or annuity with constant payments and rate.", 3, 5, "1", C::Financial},
    {"IPMT", "IPMT(rate, per, nper, pv, [fv], [type])", "Interest part of the payment for a given period of a loan or annuity.", 4, 6, "1", C::Financial},
    {"PPMT", "PPMT(rate, per, nper, pv, [fv], [type])", "Principal part of the payment for a given period of a loan or annuity.", 4, 6, "1", C::Financial},
    {"PV", "PV(rate, nper, pmt, [fv], [type])", "Present value of a series of constant periodic payments.", 3, 5, "1", C::Financial},
    {"FV", "FV(rate, nper, pmt, [pv], [type])", "Future value of an investment with constant periodic payments and rate.", 3, 5, "1", C::Financial},
    {"NPER", "NPER(rate, pmt, pv, [fv], [type])", "Number of periods of an investment with constant periodic payments and rate.", 3, 5, "1", C::Financial},
    {"RATE", "RATE(nper, pmt, pv, [fv], [type], [guess])", "Interest rate per period of an annuity, found iteratively.", 3, 6, "1", C::Financial},
    {"CUMIPMT", "CUMIPMT(rate, nper, pv, start_period, end_period, type)", "Cumulative interest paid on a loan between two periods.", 6, 6, "1", C::Financial},
    {"CUMPRINC", "CUMPRINC(rate, nper, pv, start_period, end_period, type)", "Cumulative principal paid on a loan between two periods.", 6, 6, "1", C::Financial},
    {"NPV", "NPV(rate, value1, [value2], ...)", "Net present value of periodic cash flows at a discount rate.", 2, kFinanceCatalogueAny, "10", C::Financial},
    {"XNPV", "XNPV(rate, values, dates)", "Net present value of cash flows on specific dates.", 3, 3, "100", C::Financial},
    {"IRR", "IRR(values, [guess])", "Internal rate of return of periodic cash flows.", 1, 2, "01", C::Financial},
    {"XIRR", "XIRR(values, dates, [guess])", "Internal rate of return of cash flows on specific dates.", 2, 3, "001", C::Financial},
    {"MIRR", "MIRR(values, finance_rate, reinvest_rate)", "Modified internal rate of return of periodic cash flows with separate finance and reinvestment rates.", 3, 3, "011", C::Financial},
    {"FVSCHEDULE", "FVSCHEDULE(principal, schedule)", "Future value of a principal after a schedule of compound interest rates.", 2, 2, "10", C::Financial},
    {"EFFECT", "EFFECT(nominal_rate, npery)", "Effective annual interest rate from a nominal rate and compounding periods per year.", 2, 2, "1", C::Financial},
    {"NOMINAL", "NOMINAL(effect_rate, npery)", "Nominal annual interest rate from an effective rate and compounding periods per year.", 2, 2, "1", C::Financial},
    {"ISPMT", "ISPMT(rate, per, nper, pv)", "Interest paid in a given period of a loan with even principal payments.", 4, 4, "1", C::Financial},
    {"PDURATION", "PDURATION(rate, pv, fv)", "Number of periods for an investment to reach a given value.", 3, 3, "1", C::Financial},
    {"RRI", "RRI(nper, pv, fv)", "Equivalent interest rate for the growth of an investment.", 3, 3, "1", C::Financial},
    {"DOLLARDE", "DOLLARDE(fractional_dollar, fraction)", "Converts a dollar price written as a fraction into a decimal number.", 2, 2, "1", C::Financial},
    {"DOLLARFR", "DOLLARFR(decimal_dollar, fraction)", "Converts a decimal dollar price into a price written as a fraction.", 2, 2, "1", C::Financial},
    {"SLN", "SLN(cost, salvage, life)", "Straight-line depreciation of an asset for one period.", 3, 3, "1", C::Financial},
    {"SYD", "SYD(cost, salvage, life, per)", "Sum-of-years'-digits depreciation of an asset for a given period.", 4, 4, "1", C::Financial},
    {"DB", "DB(cost, salvage, life, period, [month])", "Fixed-declining-balance depreciation of an asset for a given period.", 4, 5, "1", C::Financial},
    {"DDB", "DDB(cost, salvage, life, period, [factor])", "Double-declining-balance depreciation of an asset for a given period.", 4, 5, "1", C::Financial},
    {"VDB", "VDB(cost, salvage, life, start_period, end_period, [factor], [no_switch])", "Declining-balance depreciation of an asset over any span of periods.", 5, 7, "1", C::Financial},
    {"AMORLINC", "AMORLINC(cost, date_purchased, first_period, salvage, period, rate, [basis])", "Linear depreciation of an asset for each accounting period.", 6, 7, "1", C::Financial},
    {"AMORDEGRC", "AMORDEGRC(cost, date_purchased, first_period, salvage, period, rate, [basis])", "Degressive depreciation of an asset for each accounting period.", 6, 7, "1", C::Financial},
    {"ACCRINT", "ACCRINT(issue, first_interest, settlement, rate, par, frequency, [basis], [calc_method])", "Accrued interest of a security paying periodic interest.", 6, 8, "1", C::Financial},
    {"ACCRINTM", "ACCRINTM(issue, settlement, rate, [par], [basis])", "Accrued interest of a security paying interest at maturity.", 3, 5, "1", C::Financial},
    {"COUPDAYBS", "COUPDAYBS(settlement, maturity, frequency, [basis])", "Days from the start of the coupon period to the settlement date.", 3, 4, "1", C::Financial},
    {"COUPDAYS", "COUPDAYS(settlement, maturity, frequency, [basis])", "Days in the coupon period that holds the settlement date.", 3, 4, "1", C::Financial},
    {"COUPDAYSNC", "COUPDAYSNC(settlement, maturity, frequency, [basis])", "Days from the settlement date to the next coupon date.", 3, 4, "1", C::Financial},
    {"COUPNCD", "COUPNCD(settlement, maturity, frequency, [basis])", "Next coupon date after the settlement date.", 3, 4, "1", C::Financial},
    {"COUPPCD", "COUPPCD(settlement, maturity, frequency, [basis])", "Previous coupon date on or before the settlement date.", 3, 4, "1", C::Financial},
    {"COUPNUM", "COUPNUM(settlement, maturity, frequency, [basis])", "Number of coupons payable between the settlement date and maturity.", 3, 4, "1", C::Financial},
    {"DISC", "DISC(settlement, maturity, pr, redemption, [basis])", "Discount rate of a security.", 4, 5, "1", C::Financial},
    {"PRICEDISC", "PRICEDISC(settlement, maturity, discount, redemption, [basis])", "Price per 100 of face value of a discounted security.", 4, 5, "1", C::Financial},
    {"YIELDDISC", "YIELDDISC(settlement, maturity, pr, redemption, [basis])", "Annual yield of a discounted security.", 4, 5, "1", C::Financial},
    {"INTRATE", "INTRATE(settlement, maturity, investment, redemption, [basis])", "Interest rate of a fully invested security.", 4, 5, "1", C::Financial},
    {"RECEIVED", "RECEIVED(settlement, maturity, investment, discount, [basis])", "Amount received at maturity for a fully invested security.", 4, 5, "1", C::Financial},
    {"TBILLPRICE", "TBILLPRICE(settlement, maturity, discount)", "Price per 100 of face value of a Treasury bill.", 3, 3, "1", C::Financial},
    {"TBILLYIELD", "TBILLYIELD(settlement, maturity, pr)", "Yield of a Treasury bill.", 3, 3, "1", C::Financial},
    {"TBILLEQ", "TBILLEQ(settlement, maturity, discount)", "Bond-equivalent yield of a Treasury bill.", 3, 3, "1", C::Financial},
    {"PRICEMAT", "PRICEMAT(settlement, maturity, issue, rate, yld, [basis])", "Price per 100 of face value of a security paying interest at maturity.", 5, 6, "1", C::Financial},
    {"YIELDMAT", "YIELDMAT(settlement, maturity, issue, rate, pr, [basis])", "Annual yield of a security paying interest at maturity.", 5, 6, "1", C::Financial},
    {"PRICE", "PRICE(settlement, maturity, rate, yld, redemption, frequency, [basis])", "Price per 100 of face value of a security paying periodic interest.", 6, 7, "1", C::Financial},
    {"YIELD", "YIELD(settlement, maturity, rate, pr, redemption, frequency, [basis])", "Yield of a security paying periodic interest.", 6, 7, "1", C::Financial},
    {"DURATION", "DURATION(settlement, maturity, coupon, yld, frequency, [basis])", "Macaulay duration of a security paying periodic interest.", 5, 6, "1", C::Financial},
    {"MDURATION", "MDURATION(settlement, maturity, coupon, yld, frequency, [basis])", "Modified Macaulay duration of a security paying periodic interest.", 5, 6, "1", C::Financial},
    {"ODDFPRICE", "ODDFPRICE(settlement, maturity, issue, first_coupon, rate, yld, redemption, frequency, [basis])", "Price per 100 of face value of a security with an odd first period.", 8, 9, "1", C::Financial},
    {"ODDFYIELD", "ODDFYIELD(settlement, maturity, issue, first_coupon, rate, pr, redemption, frequency, [basis])", "Yield of a security with an odd first period.", 8, 9, "1", C::Financial},
    {"ODDLPRICE", "ODDLPRICE(settlement, maturity, last_interest, rate, yld, redemption, frequency, [basis])", "Price per 100 of face value of a security with an odd last period.", 7, 8, "1", C::Financial},
    {"ODDLYIELD", "ODDLYIELD(settlement, maturity, last_interest, rate, pr, redemption, frequency, [basis])", "Yield of a security with an odd last period.", 7, 8, "1", C::Financial},
    {"EUROCONVERT", "EUROCONVERT(number, source, target, [full_precision], [triangulation_precision])", "Converts between the euro and the former euro member currencies at the fixed rates.", 3, 5, "1", C::AddIn},
};
// clang-format on

TEST(FinanceCatalogue, RowsInOrder) {
    const std::vector<FunctionEntry> rows = finance_section();
    // This has to stop the test on a mismatch, since the loop below runs to rows.size() and uses
    // the same index in the table. With more entries than table rows it would read past the end of
    // the array.
    ASSERT_EQ(rows.size(), std::size(kFinanceCatalogueRows));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Pairing is by position alone. One function inserted in the middle of the section
        // therefore shifts all the later pairs, but the size check above reports that case first;
        // two swapped functions pass the size check and fail here under both names.
        const FinanceCatalogueRow& want = kFinanceCatalogueRows[i];
        const FunctionEntry& got = rows[i];
        // Adds the expected name to failures reported inside the loop body, including those raised
        // within expect_row_texts, where the index would otherwise be unknown.
        SCOPED_TRACE(std::string(want.name));
        expect_row_texts(got, want);
        std::string kinds;
        // The conditional is evaluated before the append, so each kind adds one character. Any
        // kind other than Scalar becomes 0: the kinds of XNPV, one Scalar followed by two others,
        // turn into "100".
        for (ArgKind k : got.arg_kinds) kinds += k == ArgKind::Scalar ? '1' : '0';
        // The comparison covers the length as well as the digits, so an entry that stored "11"
        // where the table has "1" would fail even though both name only scalars.
        EXPECT_EQ(kinds, want.kinds);
        EXPECT_EQ(got.category, want.category);
        // No function of this section may be marked volatile, which is why the table has no column
        // for it.
        EXPECT_FALSE(got.is_volatile);
        // An entry can have correct texts and still lack a function to run; this catches a row
        // that was listed but not connected to its implementation.
        EXPECT_NE(got.implementation, nullptr);
        // Every signature names the function and closes its list.
        EXPECT_EQ(got.signature.substr(0, got.name.size() + 1), std::string(got.name) + "(");
        // The opening check alone would accept a text that was cut short, such as "PMT(rate,
        // nper", so the last character is tested too.
        EXPECT_EQ(got.signature.back(), ')');
    }
}

// Goes through the general lookup and not the section list, so it fails when the section is right
// but its entries do not reach the catalogue that callers search.
TEST(FinanceCatalogue, EveryRowIsReachableByName) {
    for (const FinanceCatalogueRow& want : kFinanceCatalogueRows) {
        const FunctionEntry* got = find_function(want.name);
        // Stops at the first name that is not found, because the next line dereferences the
        // pointer. Names after it in the table are then not tried in that run.
        ASSERT_NE(got, nullptr) << want.name;
        // A non-null result is not enough: the lookup must give the entry that carries this very
        // name, not some other one.
        EXPECT_EQ(got->name, want.name);
    }
    // The lookup must also accept the _xlfn. prefix and lower-case letters together. Only the
    // presence of an entry is checked here, not which entry it is.
    EXPECT_NE(find_function("_xlfn.euroconvert"), nullptr);
}

// The dates, rates and codes of the security functions, and the schedule of
// FVSCHEDULE and dates of XNPV and XIRR, must come from one cell each.
TEST(FinanceCatalogue, SingleCellFlags) {
    // Each pair holds a name and the expected flags, one character per stored flag in position
    // order. As with the kinds, there may be fewer flags than arguments: PRICE has one flag for up
    // to seven arguments. XNPV has 1 at its first position and 0 at its second, and XIRR has 1
    // only at its third. An empty string expects an entry with no flags stored, which is not the
    // same as "0".
    const std::pair<const char*, const char*> cases[] = {
        {"PRICE", "1"},       {"YIELD", "1"},   {"COUPNUM", "1"},    {"EFFECT", "1"},
        {"DOLLARDE", "1"},    {"CUMIPMT", "1"}, {"AMORLINC", "1"},   {"XNPV", "10"},
        {"FVSCHEDULE", "10"}, {"XIRR", "001"},  {"PMT", ""},         {"NPV", ""},
        {"IRR", ""},          {"DB", ""},       {"EUROCONVERT", ""},
    };
    for (const auto& [name, flags] : cases) {
        const FunctionEntry* fn = find_function(name);
        // Needed before the loop over the flags, which reads through the pointer.
        ASSERT_NE(fn, nullptr) << name;
        std::string got;
        // Flags are bytes, and any non-zero value counts as set, so the test does not depend on
        // which non-zero value an entry stores.
        for (std::uint8_t f : fn->single_cell_flags) got += f != 0 ? '1' : '0';
        // One side is a std::string, so this compares the characters and not the addresses of the
        // literals.
        EXPECT_EQ(got, flags) << name;
    }
}

}  // namespace
}  // namespace calvix::functions
