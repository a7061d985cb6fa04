// functions/tests/peer_crosscheck_test.cpp — date and financial results
// checked against an independent spreadsheet program's results for the same
// calls, where our rules give no exact figure of their own. Results agree to
// a relative 1e-9 (iterative answers differ in their last digits); the known
// differences, where our rules deliberately differ from the peer, are listed
// apart with the peer's figure and ours.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "functions/tests/fixed_context.h"
#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// One call and the figure expected from it. The figure is a plain double, so calls whose result is
// an error or text cannot be listed here.
struct PeerCase {
    const char* name;
    // Given in the function's own argument order; dates are passed as serial numbers, for example
    // 39448 for 1 January 2008.
    std::vector<FunctionArg> args;
    double peer;
};

// clang-format off
const std::vector<PeerCase>& peer_cases() {
    // Built on the first call and kept. Many rows can be checked by hand when a rule changes. DB
    // rounds its rate to three decimals, here 0.319, and takes 7 of 12 months in the first year:
    // 1000000 * 0.319 * 7 / 12 = 186083.33. SYD for the last of ten years is 22500 * 1 / 55 =
    // 409.09. With payment at the start of the period, the first payment carries no interest, so
    // CUMIPMT is 0 and CUMPRINC holds the whole payment. DOLLARDE reads the .02 of 1.02 as 2
    // sixteenths, giving 1.125. EDATE goes back 13 months from 31 January 2024 to 31 December
    // 2022.
    static const std::vector<PeerCase> cases{
        {"PMT", {n(0.006666666666666667), n(10), n(10000)}, -1037.0320893591521775},
        {"PMT", {n(0.05), n(30), n(-250000), n(1000), n(1)}, 15474.102223798923929},
        {"PMT", {n(-0.02), n(12), n(1000)}, -72.90085299223473769},
        {"IPMT", {n(0.008333333333333333), n(3), n(36), n(8000)}, -63.462189566454719144},
        {"IPMT", {n(0.07), n(5), n(10), n(5000), n(200), n(1)}, -217.78306250520451369},
        {"PPMT", {n(0.008333333333333333), n(3), n(36), n(8000)}, -194.67530798424517216},
        {"PPMT", {n(0.07), n(5), n(10), n(5000), n(200), n(1)}, -461.06087598292307322},
        {"PV", {n(0.006666666666666667), n(240), n(500)}, -59777.145851188020234},
        {"PV", {n(0.06), n(10), n(-100), n(500), n(1)}, 500.97183899239880114},
        {"FV", {n(0.005), n(10), n(-200), n(-500), n(1)}, 2581.403374060179154},
        {"FV", {n(0.11), n(35), n(-2000)}, 683179.1095903107098},
        {"NPER", {n(0.01), n(-100), n(-1000), n(10000), n(1)}, 59.67386567429462559},
        {"NPER", {n(0.01), n(-100), n(1000)}, 10.588644459423235997},
        {"RATE", {n(36), n(-300), n(10000)}, 0.0042206675453831918898},
        {"RATE", {n(48), n(-200), n(8000)}, 0.007701472488202043822},
        {"RATE", {n(10), n(-1000), n(5000), n(1000), n(1)}, 0.18899002979824612717},
        {"RATE", {n(360), n(-1500), n(250000), n(0), n(0), n(0.01)}, 0.0050058250067624074074},
        {"CUMIPMT", {n(0.0075), n(360), n(125000), n(13), n(24), n(0)}, -11135.23213075084269},
        {"CUMIPMT", {n(0.0075), n(360), n(125000), n(1), n(1), n(1)}, 0},
        {"CUMPRINC", {n(0.0075), n(360), n(125000), n(13), n(24), n(0)}, -934.1071234208982983},
        {"CUMPRINC", {n(0.0075), n(360), n(125000), n(1), n(1), n(1)}, -998.2910880208222487},
        {"ISPMT", {n(0.008333333333333333), n(1), n(36), n(8000000)}, -64814.814814814812223},
        {"RRI", {n(96), n(10000), n(11000)}, 0.0009933073762913948758},
        {"EFFECT", {n(0.0525), n(4)}, 0.053542667370758056643},
        {"NOMINAL", {n(0.053543), n(4)}, 0.052500319868355864309},
        {"DOLLARDE", {n(1.02), n(16)}, 1.1249999999999999999},
        {"DOLLARFR", {n(1.125), n(16)}, 1.02},
        {"DOLLARDE", {n(1.1), n(32)}, 1.3125},
        {"DOLLARFR", {n(-1.09375), n(32)}, -1.03},
        {"NPV", {n(0.1), n(-10000), n(3000), n(4200), n(6800)}, 1188.4434123352230022},
        {"NPV", {n(0.08), n(8000), n(9200), n(10000), n(12000), n(14500)}, 41922.0615549323722},
        {"SLN", {n(30000), n(7500), n(10)}, 2250},
        {"SYD", {n(30000), n(7500), n(10), n(10)}, 409.0909090909090909},
        {"DB", {n(1000000), n(100000), n(6), n(1), n(7)}, 186083.33333333333333},
        {"DB", {n(1000000), n(100000), n(6), n(7), n(7)}, 15845.098473848073465},
        {"DB", {n(1000000), n(100000), n(6), n(3)}, 147939.759},
        {"DDB", {n(2400), n(300), n(120), n(1)}, 40.000000000000000003},
        {"DDB", {n(2400), n(300), n(10), n(10)}, 22.122547200000000078},
        {"DDB", {n(2400), n(300), n(10), n(2.5), n(1.5)}, 282.1180603931623517},
        {"VDB", {n(2400), n(300), n(3650), n(0), n(1)}, 1.3150684931506848585},
        {"VDB", {n(2400), n(300), n(120), n(6), n(18)}, 396.3060532647508606},
        {"VDB", {n(2400), n(300), n(10), n(0), n(0.875), n(1.5)}, 315},
        {"VDB", {n(2400), n(300), n(10), n(3), n(7), n(2), n(1)}, 725.48351999999999995},
        {"VDB", {n(1000), n(100), n(5), n(0.5), n(1)}, 200},
        {"AMORLINC", {n(2400), n(39679), n(39813), n(300), n(1), n(0.15), n(1)}, 360},
        {"AMORDEGRC", {n(2400), n(39679), n(39813), n(300), n(1), n(0.15), n(1)}, 776},
        {"AMORLINC", {n(2400), n(39679), n(39813), n(300), n(0), n(0.15), n(1)}, 131.80327868852459017},
        {"AMORDEGRC", {n(2400), n(39679), n(39813), n(300), n(3), n(0.25), n(0)}, 303},
        {"ACCRINT", {n(39508), n(39691), n(39569), n(0.1), n(1000), n(2), n(0)}, 16.666666666666666666},
        {"ACCRINT", {n(39508), n(39691), n(39569), n(0.1), n(1000), n(2), n(0), n(0)}, 16.666666666666666666},
        {"ACCRINTM", {n(39539), n(39614), n(0.1), n(1000), n(3)}, 20.547945205479452056},
        {"COUPDAYBS", {n(45337), n(45976), n(2), n(0)}, 90},
        {"COUPDAYS", {n(45337), n(45976), n(2), n(1)}, 182},
        {"COUPDAYSNC", {n(45337), n(45976), n(2), n(0)}, 90},
        {"COUPNCD", {n(45337), n(45976), n(2)}, 45427},
        {"COUPPCD", {n(45337), n(45976), n(2)}, 45245},
        {"COUPNUM", {n(45337), n(45976), n(2)}, 4},
        {"COUPDAYS", {n(39107), n(39767), n(2), n(1)}, 181},
        {"COUPDAYBS", {n(39107), n(39767), n(4), n(1)}, 71},
        {"COUPDAYSNC", {n(39107), n(39767), n(1), n(4)}, 290},
        {"COUPNCD", {n(45337), n(46203), n(2), n(0)}, 45473},
        {"COUPPCD", {n(45337), n(46203), n(2), n(0)}, 45291},
        {"DISC", {n(39465), n(39617), n(97.975), n(100), n(1)}, 0.04875986842105263161},
        {"PRICEDISC", {n(39489), n(39560), n(0.0525), n(100), n(2)}, 98.964583333333333334},
        {"YIELDDISC", {n(39494), n(39551), n(99.795), n(100), n(2)}, 0.0129739650494039099145},
        {"INTRATE", {n(39479), n(39570), n(1000000), n(1014420), n(2)}, 0.057046153846153846152},
        {"RECEIVED", {n(39479), n(39570), n(1000000), n(0.0575), n(2)}, 1014749.09623908616203},
        {"TBILLPRICE", {n(39538), n(39600), n(0.09)}, 98.45},
        {"TBILLYIELD", {n(39538), n(39600), n(98.45)}, 0.09141696292534281378},
        {"TBILLEQ", {n(39538), n(39600), n(0.0914)}, 0.094151493565943016354},
        {"YIELDMAT", {n(39522), n(39755), n(39394), n(0.0625), n(100.0123), n(0)}, 0.060954333691538520882},
        {"PRICE", {n(39493), n(43054), n(0.0575), n(0.065), n(100), n(2), n(0)}, 94.63436162132209857},
        {"PRICE", {n(39493), n(43054), n(0.0575), n(0.065), n(100), n(2), n(1)}, 94.63544920787716945},
        {"PRICE", {n(39493), n(43054), n(0.0575), n(0.065), n(100), n(4), n(3)}, 94.635988544312995494},
        {"PRICE", {n(39493), n(39600), n(0.0575), n(0.065), n(100), n(2), n(0)}, 99.761117508729531406},
        {"YIELD", {n(39493), n(42689), n(0.0575), n(95.04287), n(100), n(2), n(0)}, 0.065000006880754610558},
        {"YIELD", {n(39493), n(42689), n(0.0575), n(95.04287), n(100), n(1), n(4)}, 0.065055680148050637715},
        {"YIELD", {n(39493), n(39600), n(0.0575), n(99.5), n(100), n(2), n(0)}, 0.07397665240421517485},
        {"DURATION", {n(39448), n(42370), n(0.08), n(0.09), n(2), n(1)}, 5.993774955545183564},
        {"MDURATION", {n(39448), n(42370), n(0.08), n(0.09), n(2), n(1)}, 5.7356698139188359467},
        {"DURATION", {n(39448), n(42370), n(0), n(0.09), n(2), n(0)}, 8},
        {"ODDFPRICE", {n(39763), n(44256), n(39736), n(39873), n(0.0785), n(0.0625), n(100), n(2), n(1)}, 113.59771747407883758},
        {"ODDFYIELD", {n(39763), n(44256), n(39736), n(39873), n(0.0575), n(84.5), n(100), n(2), n(0)}, 0.07724554159781738775},
        {"ODDLPRICE", {n(39616), n(39799), n(39524), n(0.0375), n(0.0405), n(100), n(2), n(0)}, 99.8343696397941681},
        {"ODDLYIELD", {n(39614), n(39861), n(39496), n(0.0575), n(84.5), n(100), n(2), n(0)}, 0.3335448439356760577},
        {"ODDFPRICE", {n(45337), n(46203), n(45200), n(45400), n(0.05), n(0.06), n(100), n(4), n(0)}, 97.741382432094354199},
        {"ODDLPRICE", {n(45337), n(45500), n(45245), n(0.05), n(0.06), n(100), n(2), n(1)}, 99.53307312498584561},
        {"YEARFRAC", {n(39448), n(39794), n(0)}, 0.9472222222222222222},
        {"YEARFRAC", {n(39448), n(39794), n(1)}, 0.9453551912568306011},
        {"YEARFRAC", {n(39448), n(39794), n(4)}, 0.9472222222222222222},
        {"YEARFRAC", {n(40000), n(42000), n(1)}, 5.476951163852122319},
        {"YEARFRAC", {n(44985), n(45351), n(0)}, 1},
        {"DAYS360", {n(39448), n(39794)}, 341},
        {"DAYS360", {n(39477), n(39507)}, 29},
        {"DAYS360", {n(39477), n(39507), b(true)}, 29},
        {"NETWORKDAYS", {n(39722), n(39873), n(39744)}, 107},
        {"WORKDAY", {n(39722), n(151), n(39744)}, 39934},
        {"WEEKNUM", {n(45306), n(2)}, 3},
        {"ISOWEEKNUM", {n(44197)}, 53},
        {"EDATE", {n(45322), n(-13)}, 44926},
        {"EOMONTH", {n(45322), n(25)}, 46081},
    };
    // Returning a reference is valid because the table is static and outlives the call; the loop
    // below reads it without copying.
    return cases;
}
// clang-format on

TEST(PeerCrossCheck, AgreesWithPeerFigures) {
    // The cases run independently of one another, so a row can be added or moved freely.
    for (const PeerCase& c : peer_cases()) {
        std::string args;
        for (const FunctionArg& a : c.args) args += " " + show(a.value);
        // Many rows share a function name, so the trace adds the argument values to show which row
        // failed.
        SCOPED_TRACE(std::string(c.name) + args);
        const Value got = call_named(c.name, c.args);
        // An error value has no number to read, so this stops the test here and prints what came
        // back. The rows after it are then not run, unlike after a figure that is merely out of
        // tolerance.
        ASSERT_TRUE(got.is_number()) << show(got);
        // The allowance grows with the figure but does not shrink below 1e-9. For 683179.11 it is
        // about 0.0007, while a rate such as 0.0042 is still allowed 1e-9, so small rates are
        // checked less tightly in relative terms than large amounts.
        EXPECT_NEAR(got.as_number(), c.peer, 1e-9 * std::max(1.0, std::fabs(c.peer)));
    }
}

// Where the peer computes otherwise, our figures follow our own rules:
// accrued interest sums each coupon period's share in that period's own
// length (the peer takes one year fraction: 64.2465753424657) and, with
// calc_method FALSE, accrues only from the last coupon date (the peer ignores
// the flag); the bond-equivalent yield of a bill over more than half a year
// uses the quadratic form (the peer: 0.0976267119278942); the price of a
// security paying at maturity discounts from issue (the peer: 100.001545934589);
// on a 30/360 basis the days to the next coupon are the period's 360 /
// frequency less the days accrued (the peer counts them directly: 146).
TEST(PeerCrossCheck, KnownDifferences) {
    // Issue 1 January 2020, first interest 30 June 2020 (a month end, so
    // quarterly coupons fall on month ends), settlement 14 April 2021.
    EXPECT_DOUBLE_EQ(number_of(call_named("ACCRINT", {n(43831), n(44012), n(44300), n(0.05),
                                                      n(1000), n(4), n(1), n(1)})),
                     12.5 * (90.0 / 91 + 4 + 14.0 / 91));
    // A quarterly coupon is 1000 * 0.05 / 4 = 12.5. With the flag at 0, the interest runs from the
    // coupon date of 31 March 2021 to settlement on 14 April, 14 days of a 91-day period, or about
    // 1.92. The call above adds the 90 days of the first period and four whole periods to reach
    // about 64.29.
    EXPECT_DOUBLE_EQ(number_of(call_named("ACCRINT", {n(43831), n(44012), n(44300), n(0.05),
                                                      n(1000), n(4), n(1), n(0)})),
                     12.5 * (14.0 / 91));
    // The bill runs 39738 - 39538 = 200 days, and its discount counts against a 360-day year, so
    // the price is about 94.92 per 100.
    const double price = (1 - 200 * 0.0914 / 360) * 100;
    // The yield counts against 365 days, unlike the discount. At about 0.548 this is above one
    // half, which is what calls for the quadratic form; the 62-day TBILLEQ row in the table stays
    // with the simple one.
    const double years = 200.0 / 365;
    // This is the square root from solving price * (1 + y / 2) * (1 + (years - 0.5) * y) = 100 for
    // y: interest is compounded once at the half year, then runs simply for the rest. Expanding
    // gives a quadratic whose linear coefficient is years, hence the form of the terms here.
    const double root = std::sqrt(years * years - (-100 / price + 1) * (years * 2 - 1));
    // Taking the positive root gives about 0.0972. The divisor years - 0.5 would be zero at
    // exactly half a year, so this expected value holds just for longer bills.
    EXPECT_DOUBLE_EQ(number_of(call_named("TBILLEQ", {n(39538), n(39738), n(0.0914)})),
                     (root - years) / (years - 0.5));
    // On 30/360 there are 152 days from issue to maturity, 94 from issue to settlement and 58 from
    // settlement to maturity. The figure can be rebuilt as (100 + 6.1 * 152 / 360) / (1 + 0.061 *
    // 58 / 360) - 6.1 * 94 / 360, about 101.5773 - 1.5928. It lies below 100 although rate and
    // yield are equal, because the accrued interest is taken off undiscounted.
    EXPECT_NEAR(
        number_of(call_named("PRICEMAT", {n(39493), n(39551), n(39397), n(0.061), n(0.061), n(0)})),
        99.984498875557, 1e-9);
    // Settlement 31 May 2003, coupons on 26 April and 26 October: 35 days
    // accrued on 30/360 (the end stays 31 as the start is before the 30th).
    EXPECT_EQ(show(call_named("COUPDAYBS", {n(37772), n(40477), n(2), n(0)})), "35");
    // The two day counts must add up to the whole period, 360 / 2 = 180, so 180 - 35 leaves 145. A
    // change to how accrued days are counted therefore moves this figure by the same amount in the
    // other direction.
    EXPECT_EQ(show(call_named("COUPDAYSNC", {n(37772), n(40477), n(2), n(0)})), "145");
}

}  // namespace
}  // namespace calvix::functions
