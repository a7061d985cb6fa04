// functions/finance/catalogue.cpp — the rows of the financial section.
#include "functions/finance/catalogue.h"

#include "functions/finance/finance_functions.h"
#include "functions/limits.h"
#include "functions/section_row.h"

namespace calvix::functions {

namespace {

// Builds the list that describes the financial worksheet functions, tying each name to its
// signature text, description, argument limits, argument kinds and implementing function.
// finance_section holds the rows in a single braced list. Each goes through row, which has
// section_row fill the common fields and then stores the full list of kinds; many are wrapped in
// single_cell as well, which adds a rule string to the finished entry. No function is called here:
// the implementations are only passed along as values for later use.
constexpr ArgKind S = ArgKind::Scalar;
// Given to the parameters that hold a series: the values of NPV, XNPV, IRR, XIRR and MIRR, the
// dates of XNPV and XIRR, and the schedule of FVSCHEDULE. Their implementations need the series in
// one piece; fn_irr, for example, turns its first argument into a vector of flows and sums over
// all of them for each rate it tries. Rates and guesses beside a series stay scalar, so the order
// inside a list of kinds matters: IRR has {W, S} but NPV has {S, W}.
constexpr ArgKind W = ArgKind::Whole;
// Serves as the upper argument limit of NPV, the one row here without a fixed maximum. fn_npv can
// take any count because it collects everything after the rate with args.subspan(1).
constexpr std::uint32_t kAny = kUnlimitedArgs;

// A Financial row with the given argument kinds.
FunctionEntry row(std::string_view name, std::string_view signature, std::string_view description,
                  std::uint32_t min_args, std::uint32_t max_args, std::vector<ArgKind> kinds,
                  FunctionImpl implementation,
                  FunctionCategory category = FunctionCategory::Financial) {
    FunctionEntry made = section_row(name, signature, description, min_args, max_args,
                                     kinds.front(), category, implementation);
    // Replaces whatever kinds section_row derived from the first one: for IRR, W went in above and
    // {W, S} is stored here. The move has to come after the call to front(), because the vector's
    // contents are gone afterwards. A list may be shorter than the argument count: PMT gives one
    // kind for up to five arguments, and NPV gives two for an open-ended number, so code that
    // reads arg_kinds cannot index it by argument position without a bound.
    made.arg_kinds = std::move(kinds);
    return made;
}

// The dates, rates and codes of these functions must each come from one cell.
FunctionEntry single_cell(std::string_view rule, FunctionEntry made) {
    // In rows that mix kinds, the rule has 1 where the kind is S and 0 where it is W: XIRR pairs
    // {W, W, S} with "001", and FVSCHEDULE pairs {S, W} with "10". A change to the parameter order
    // of such a row therefore has to touch both the kinds and the rule. Like the kinds, a rule can
    // be shorter than the parameter list, as "1" is for CUMIPMT with its six parameters. The
    // callers pass string literals, whose characters last for the whole run, so a view of them
    // never dangles.
    made.single_cell_rule = rule;
    return made;
}

}  // namespace

// Each call builds the whole list afresh and returns it by value, so the caller owns its copy; the
// entries are copied out of the braced list, whose elements are const. The two numbers in a row
// must agree with the brackets in its signature: PMT has three plain parameters and two optional
// ones, hence 3 and 5, while CUMIPMT requires its type and so has 6 and 6. Implementations rely on
// the same positions: fn_xirr reads its guess from index 2, the third parameter written in the
// XIRR row.
std::vector<FunctionEntry> finance_section() {
    // clang-format off
    return {
        row("PMT", "PMT(rate, nper, pv, [fv], [type])", "Periodic payment for a loan or annuity with constant payments and rate.", 3, 5, {S}, fn_pmt),
        row("IPMT", "IPMT(rate, per, nper, pv, [fv], [type])", "Interest part of the payment for a given period of a loan or annuity.", 4, 6, {S}, fn_ipmt),
        row("PPMT", "PPMT(rate, per, nper, pv, [fv], [type])", "Principal part of the payment for a given period of a loan or annuity.", 4, 6, {S}, fn_ppmt),
        row("PV", "PV(rate, nper, pmt, [fv], [type])", "Present value of a series of constant periodic payments.", 3, 5, {S}, fn_pv),
        row("FV", "FV(rate, nper, pmt, [pv], [type])", "Future value of an investment with constant periodic payments and rate.", 3, 5, {S}, fn_fv),
        row("NPER", "NPER(rate, pmt, pv, [fv], [type])", "Number of periods of an investment with constant periodic payments and rate.", 3, 5, {S}, fn_nper),
        row("RATE", "RATE(nper, pmt, pv, [fv], [type], [guess])", "Interest rate per period of an annuity, found iteratively.", 3, 6, {S}, fn_rate),
        single_cell("1", row("CUMIPMT", "CUMIPMT(rate, nper, pv, start_period, end_period, type)", "Cumulative interest paid on a loan between two periods.", 6, 6, {S}, fn_cumipmt)),
        single_cell("1", row("CUMPRINC", "CUMPRINC(rate, nper, pv, start_period, end_period, type)", "Cumulative principal paid on a loan between two periods.", 6, 6, {S}, fn_cumprinc)),
        row("NPV", "NPV(rate, value1, [value2], ...)", "Net present value of periodic cash flows at a discount rate.", 2, kAny, {S, W}, fn_npv),
        single_cell("10", row("XNPV", "XNPV(rate, values, dates)", "Net present value of cash flows on specific dates.", 3, 3, {S, W, W}, fn_xnpv)),
        row("IRR", "IRR(values, [guess])", "Internal rate of return of periodic cash flows.", 1, 2, {W, S}, fn_irr),
        single_cell("001", row("XIRR", "XIRR(values, dates, [guess])", "Internal rate of return of cash flows on specific dates.", 2, 3, {W, W, S}, fn_xirr)),
        row("MIRR", "MIRR(values, finance_rate, reinvest_rate)", "Modified internal rate of return of periodic cash flows with separate finance and reinvestment rates.", 3, 3, {W, S, S}, fn_mirr),
        single_cell("10", row("FVSCHEDULE", "FVSCHEDULE(principal, schedule)", "Future value of a principal after a schedule of compound interest rates.", 2, 2, {S, W}, fn_fvschedule)),
        single_cell("1", row("EFFECT", "EFFECT(nominal_rate, npery)", "Effective annual interest rate from a nominal rate and compounding periods per year.", 2, 2, {S}, fn_effect)),
        single_cell("1", row("NOMINAL", "NOMINAL(effect_rate, npery)", "Nominal annual interest rate from an effective rate and compounding periods per year.", 2, 2, {S}, fn_nominal)),
        row("ISPMT", "ISPMT(rate, per, nper, pv)", "Interest paid in a given period of a loan with even principal payments.", 4, 4, {S}, fn_ispmt),
        row("PDURATION", "PDURATION(rate, pv, fv)", "Number of periods for an investment to reach a given value.", 3, 3, {S}, fn_pduration),
        row("RRI", "RRI(nper, pv, fv)", "Equivalent interest rate for the growth of an investment.", 3, 3, {S}, fn_rri),
        single_cell("1", row("DOLLARDE", "DOLLARDE(fractional_dollar, fraction)", "Converts a dollar price written as a fraction into a decimal number.", 2, 2, {S}, fn_dollarde)),
        single_cell("1", row("DOLLARFR", "DOLLARFR(decimal_dollar, fraction)", "Converts a decimal dollar price into a price written as a fraction.", 2, 2, {S}, fn_dollarfr)),
        row("SLN", "SLN(cost, salvage, life)", "Straight-line depreciation of an asset for one period.", 3, 3, {S}, fn_sln),
        row("SYD", "SYD(cost, salvage, life, per)", "Sum-of-years'-digits depreciation of an asset for a given period.", 4, 4, {S}, fn_syd),
        row("DB", "DB(cost, salvage, life, period, [month])", "Fixed-declining-balance depreciation of an asset for a given period.", 4, 5, {S}, fn_db),
        row("DDB", "DDB(cost, salvage, life, period, [factor])", "Double-declining-balance depreciation of an asset for a given period.", 4, 5, {S}, fn_ddb),
        row("VDB", "VDB(cost, salvage, life, start_period, end_period, [factor], [no_switch])", "Declining-balance depreciation of an asset over any span of periods.", 5, 7, {S}, fn_vdb),
        single_cell("1", row("AMORLINC", "AMORLINC(cost, date_purchased, first_period, salvage, period, rate, [basis])", "Linear depreciation of an asset for each accounting period.", 6, 7, {S}, fn_amorlinc)),
        single_cell("1", row("AMORDEGRC", "AMORDEGRC(cost, date_purchased, first_period, salvage, period, rate, [basis])", "Degressive depreciation of an asset for each accounting period.", 6, 7, {S}, fn_amordegrc)),
        single_cell("1", row("ACCRINT", "ACCRINT(issue, first_interest, settlement, rate, par, frequency, [basis], [calc_method])", "Accrued interest of a security paying periodic interest.", 6, 8, {S}, fn_accrint)),
        single_cell("1", row("ACCRINTM", "ACCRINTM(issue, settlement, rate, [par], [basis])", "Accrued interest of a security paying interest at maturity.", 3, 5, {S}, fn_accrintm)),
        single_cell("1", row("COUPDAYBS", "COUPDAYBS(settlement, maturity, frequency, [basis])", "Days from the start of the coupon period to the settlement date.", 3, 4, {S}, fn_coupdaybs)),
        single_cell("1", row("COUPDAYS", "COUPDAYS(settlement, maturity, frequency, [basis])", "Days in the coupon period that holds the settlement date.", 3, 4, {S}, fn_coupdays)),
        single_cell("1", row("COUPDAYSNC", "COUPDAYSNC(settlement, maturity, frequency, [basis])", "Days from the settlement date to the next coupon date.", 3, 4, {S}, fn_coupdaysnc)),
        single_cell("1", row("COUPNCD", "COUPNCD(settlement, maturity, frequency, [basis])", "Next coupon date after the settlement date.", 3, 4, {S}, fn_coupncd)),
        single_cell("1", row("COUPPCD", "COUPPCD(settlement, maturity, frequency, [basis])", "Previous coupon date on or before the settlement date.", 3, 4, {S}, fn_couppcd)),
        single_cell("1", row("COUPNUM", "COUPNUM(settlement, maturity, frequency, [basis])", "Number of coupons payable between the settlement date and maturity.", 3, 4, {S}, fn_coupnum)),
        single_cell("1", row("DISC", "DISC(settlement, maturity, pr, redemption, [basis])", "Discount rate of a security.", 4, 5, {S}, fn_disc)),
        single_cell("1", row("PRICEDISC", "PRICEDISC(settlement, maturity, discount, redemption, [basis])", "Price per 100 of face value of a discounted security.", 4, 5, {S}, fn_pricedisc)),
        single_cell("1", row("YIELDDISC", "YIELDDISC(settlement, maturity, pr, redemption, [basis])", "Annual yield of a discounted security.", 4, 5, {S}, fn_yielddisc)),
        single_cell("1", row("INTRATE", "INTRATE(settlement, maturity, investment, redemption, [basis])", "Interest rate of a fully invested security.", 4, 5, {S}, fn_intrate)),
        single_cell("1", row("RECEIVED", "RECEIVED(settlement, maturity, investment, discount, [basis])", "Amount received at maturity for a fully invested security.", 4, 5, {S}, fn_received)),
        single_cell("1", row("TBILLPRICE", "TBILLPRICE(settlement, maturity, discount)", "Price per 100 of face value of a Treasury bill.", 3, 3, {S}, fn_tbillprice)),
        single_cell("1", row("TBILLYIELD", "TBILLYIELD(settlement, maturity, pr)", "Yield of a Treasury bill.", 3, 3, {S}, fn_tbillyield)),
        single_cell("1", row("TBILLEQ", "TBILLEQ(settlement, maturity, discount)", "Bond-equivalent yield of a Treasury bill.", 3, 3, {S}, fn_tbilleq)),
        single_cell("1", row("PRICEMAT", "PRICEMAT(settlement, maturity, issue, rate, yld, [basis])", "Price per 100 of face value of a security paying interest at maturity.", 5, 6, {S}, fn_pricemat)),
        single_cell("1", row("YIELDMAT", "YIELDMAT(settlement, maturity, issue, rate, pr, [basis])", "Annual yield of a security paying interest at maturity.", 5, 6, {S}, fn_yieldmat)),
        single_cell("1", row("PRICE", "PRICE(settlement, maturity, rate, yld, redemption, frequency, [basis])", "Price per 100 of face value of a security paying periodic interest.", 6, 7, {S}, fn_price)),
        single_cell("1", row("YIELD", "YIELD(settlement, maturity, rate, pr, redemption, frequency, [basis])", "Yield of a security paying periodic interest.", 6, 7, {S}, fn_yield)),
        single_cell("1", row("DURATION", "DURATION(settlement, maturity, coupon, yld, frequency, [basis])", "Macaulay duration of a security paying periodic interest.", 5, 6, {S}, fn_duration)),
        single_cell("1", row("MDURATION", "MDURATION(settlement, maturity, coupon, yld, frequency, [basis])", "Modified Macaulay duration of a security paying periodic interest.", 5, 6, {S}, fn_mduration)),
        single_cell("1", row("ODDFPRICE", "ODDFPRICE(settlement, maturity, issue, first_coupon, rate, yld, redemption, frequency, [basis])", "Price per 100 of face value of a security with an odd first period.", 8, 9, {S}, fn_oddfprice)),
        single_cell("1", row("ODDFYIELD", "ODDFYIELD(settlement, maturity, issue, first_coupon, rate, pr, redemption, frequency, [basis])", "Yield of a security with an odd first period.", 8, 9, {S}, fn_oddfyield)),
        single_cell("1", row("ODDLPRICE", "ODDLPRICE(settlement, maturity, last_interest, rate, yld, redemption, frequency, [basis])", "Price per 100 of face value of a security with an odd last period.", 7, 8, {S}, fn_oddlprice)),
        single_cell("1", row("ODDLYIELD", "ODDLYIELD(settlement, maturity, last_interest, rate, pr, redemption, frequency, [basis])", "Yield of a security with an odd last period.", 7, 8, {S}, fn_oddlyield)),
        row("EUROCONVERT", "EUROCONVERT(number, source, target, [full_precision], [triangulation_precision])", "Converts between the euro and the former euro member currencies at the fixed rates.", 3, 5, {S}, fn_euroconvert, FunctionCategory::AddIn),
    };
    // clang-format on
}

}  // namespace calvix::functions
