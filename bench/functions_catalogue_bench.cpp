// bench/functions_catalogue_bench.cpp — resolving worksheet-function names in
// the catalogue, as the evaluator does for every call it meets.
//
// While the families are still joining the library the process-wide
// catalogue is small, so the benchmark resolves names in a catalogue of its
// own holding a realistic table of 490 function names (the same shape of
// names, the same index); once the library's catalogue is as large it is
// used instead.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "functions/catalogue.h"

namespace {

using namespace calvix;
using namespace calvix::functions;

// Splits a blank-separated list of names into catalogue entries, derives a set of query spellings
// from the catalogue it settles on, and times looking all of them up. The names stay views into
// this constant, whose static storage outlives the entries made from them. All building happens
// before the timed loop, which calls nothing but find().
constexpr std::string_view kNames = R"(
    ABS ACCRINT ACCRINTM ACOS ACOSH ACOT ACOTH ADDRESS AMORDEGRC AMORLINC ANCHORARRAY AND ARABIC AREAS
    ARRAYTOTEXT ASC ASIN ASINH ATAN2 ATANH AVEDEV AVERAGE AVERAGEA AVERAGEIF AVERAGEIFS BAHTTEXT BASE
    BESSELI BESSELJ BESSELK BESSELY BETA.DIST BETA.INV BETADIST BETAINV BIN2DEC BIN2OCT BINOM.DIST
    BINOM.DIST.RANGE BINOM.INV BINOMDIST BITAND BITLSHIFT BITOR BITRSHIFT BITXOR BYCOL BYROW CALL CEILING
    CEILING.MATH CEILING.PRECISE CELL CHAR CHIINV CHISQ.DIST CHISQ.INV CHISQ.INV.RT CHISQ.TEST CHITEST CHOOSE
    CHOOSECOLS CHOOSEROWS CLEAN CODE COLUMN COLUMNS COMBIN COMBINA COMPLEX CONCAT CONCATENATE CONFIDENCE.NORM
    CONFIDENCE.T CONVERT CORREL COS COSH COT COTH COUNT COUNTA COUNTBLANK COUNTIF COUNTIFS COUPDAYBS COUPDAYS
    COUPDAYSNC COUPNCD COUPNUM COVAR COVARIANCE.P COVARIANCE.S CRITBINOM CSC CSCH CUBEKPIMEMBER CUBEMEMBER
    CUBEMEMBERPROPERTY CUBERANKEDMEMBER CUBESET CUBESETCOUNT CUBEVALUE CUMIPMT CUMPRINC DATE DATEDIF
    DATEVALUE DAY DAYS DAYS360 DB DBCS DCOUNT DCOUNTA DDB DEC2BIN DEC2HEX DEC2OCT DECIMAL DEGREES DELTA
    DETECTLANGUAGE DEVSQ DGET DISC DMIN DOLLAR DOLLARDE DOLLARFR DPRODUCT DROP DSTDEV DSTDEVP DSUM DURATION
    DVAR DVARP ECMA.CEILING EDATE EFFECT ENCODEURL EOMONTH ERF ERFC ERFC.PRECISE ERROR.TYPE EUROCONVERT EVEN
    EXACT EXP EXPAND EXPON.DIST EXPONDIST F.DIST F.DIST.RT F.INV F.TEST FACT FACTDOUBLE FALSE FDIST FILTER
    FILTERXML FIND FINDB FINV FISHER FISHERINV FIXED FLOOR FLOOR.MATH FLOOR.PRECISE FORECAST FORECAST.ETS
    FORECAST.ETS.CONFINT FORECAST.ETS.SEASONALITY FORECAST.ETS.STAT FORECAST.LINEAR FORMULATEXT FTEST FV
    FVSCHEDULE GAMMA GAMMA.DIST GAMMA.INV GAMMADIST GAMMAINV GAMMALN GAMMALN.PRECISE GAUSS GCD GEOMEAN
    GESTEP GETPIVOTDATA GROUPBY GROWTH HARMEAN HEX2DEC HEX2OCT HLOOKUP HOUR HSTACK HYPERLINK HYPGEOM.DIST
    HYPGEOMDIST IF IFERROR IFNA IFS IMABS IMAGE IMAGINARY IMARGUMENT IMCONJUGATE IMCOS IMCOT IMCSC IMCSCH
    IMDIV IMEXP IMLN IMLOG10 IMLOG2 IMPOWER IMPRODUCT IMREAL IMSEC IMSECH IMSIN IMSINH IMSQRT IMSUB IMSUM
    INDEX INFO INT INTERCEPT INTRATE IPMT IRR ISBLANK ISERR ISERROR ISEVEN ISFORMULA ISLOGICAL ISNA ISNONTEXT
    ISNUMBER ISO.CEILING ISODD ISOWEEKNUM ISPMT ISREF ISTEXT JIS KURT LARGE LCM LEFT LEFTB LEN LENB LINEST
    LN LOG LOG10 LOGEST LOGINV LOGNORM.INV LOGNORMDIST LOOKUP LOWER MAKEARRAY MAP MATCH MAX MAXA MAXIFS
    MDETERM MDURATION MEDIAN MID MIDB MIN MINA MINIFS MINVERSE MIRR MMULT MOD MODE MODE.MULT MODE.SNGL MONTH
    MROUND MULTINOMIAL MUNIT NA NEGBINOM.DIST NEGBINOMDIST NETWORKDAYS NETWORKDAYS.INTL NOMINAL NORM.DIST
    NORM.S.DIST NORM.S.INV NORMDIST NORMINV NORMSDIST NORMSINV NOT NOW NPER NPV NUMBERVALUE OCT2BIN OCT2DEC
    OCT2HEX ODD ODDFPRICE ODDFYIELD ODDLPRICE OR PDURATION PEARSON PERCENTILE PERCENTILE.EXC PERCENTILE.INC
    PERCENTOF PERCENTRANK PERCENTRANK.EXC PERCENTRANK.INC PERMUT PERMUTATIONA PHI PHONETIC PI PIVOTBY PMT
    POISSON POWER PPMT PRICE PRICEDISC PRICEMAT PROB PRODUCT PROPER PV QUARTILE QUARTILE.EXC QUARTILE.INC
    QUOTIENT RADIANS RAND RANDARRAY RANDBETWEEN RANK RANK.EQ RATE RECEIVED REDUCE REGEXEXTRACT REGEXREPLACE
    REGEXTEST REGISTER.ID REPLACE REPLACEB REPT RIGHT RIGHTB ROMAN ROUND ROUNDDOWN ROUNDUP ROW RRI RSQ
    RTD SCAN SEARCH SEARCHB SEC SECH SECOND SEQUENCE SERIESSUM SHEET SHEETS SIGN SIN SINGLE SINH SKEW
    SLN SLOPE SMALL SORT SORTBY SQL.REQUEST SQRT SQRTPI STANDARDIZE STDEV STDEV.P STDEV.S STDEVA STDEVP
    STDEVPA STEYX STOCKHISTORY SUBSTITUTE SUMIF SUMIFS SUMPRODUCT SUMSQ SUMX2MY2 SUMX2PY2 SUMXMY2 SWITCH
    SYD T.DIST T.DIST.2T T.DIST.RT T.INV T.INV.2T T.TEST TAKE TAN TANH TBILLPRICE TBILLYIELD TDIST TEXT
    TEXTAFTER TEXTBEFORE TEXTJOIN TEXTSPLIT TIME TIMEVALUE TINV TOCOL TODAY TOROW TRANSLATE TRANSPOSE TREND
    TRIM TRIMRANGE TRUE TRUNC TTEST TYPE UNICHAR UNICODE UNIQUE UPPER USDOLLAR VALUE VALUETOTEXT VAR VAR.P
    VAR.S VARA VARP VARPA VLOOKUP VSTACK WEBSERVICE WEEKDAY WEEKNUM WEIBULL WEIBULL.DIST WORKDAY WORKDAY.INTL
    WRAPCOLS WRAPROWS XIRR XLOOKUP XMATCH XNPV XOR YEAR YEARFRAC YIELDDISC YIELDMAT Z.TEST ZTEST
)";

// Fills the implementation slot of the entries. The benchmark looks entries up but does not call
// them, so the result is of no account.
Value nothing(std::span<const FunctionArg>, EvalContext&) {
    return Value();
}

// Cuts the list at blanks and newlines without copying. The text opens with a newline and four
// blanks, so the first word starts at 5 and ends at 8, giving ABS.
std::vector<std::string_view> split_names() {
    std::vector<std::string_view> out;
    std::size_t pos = 0;
    while (pos < kNames.size()) {
        while (pos < kNames.size() && (kNames[pos] == ' ' || kNames[pos] == '\n')) ++pos;
        std::size_t end = pos;
        while (end < kNames.size() && kNames[end] != ' ' && kNames[end] != '\n') ++end;
        // The list ends in a newline, so the last round skips to the end and finds no word;
        // without the test it would add an empty name.
        if (end > pos) out.push_back(kNames.substr(pos, end - pos));
        // Stops on the separator, which the next round skips.
        pos = end;
    }
    return out;
}

// Makes one entry per name. The entries differ in name and signature only; the other fields are
// the same throughout, as the lookup goes by name.
FunctionCatalogue bench_catalogue(const std::vector<std::string_view>& names) {
    std::vector<FunctionEntry> entries;
    for (std::string_view name : names) {
        FunctionEntry s;
        s.name = name;
        s.arg_kinds = {ArgKind::Scalar};
        s.signature = name;
        s.min_args = 0;
        // With a minimum of 0, the entry sets no bounds on the argument count.
        s.max_args = kUnlimitedArgs;
        s.implementation = nothing;
        entries.push_back(std::move(s));
    }
    return FunctionCatalogue::from_entries(std::move(entries));
}

// The names a recalculation asks for: mostly as the parser stores them (upper
// case), some in lower case, some with the prefix files put on newer names.
std::vector<std::string> queries(const FunctionCatalogue& catalogue) {
    std::vector<std::string> out;
    std::size_t i = 0;
    for (const FunctionEntry& e : catalogue.entries()) {
        std::string q(e.name);
        // Of each twenty names, those at positions 3 and 13 go to lower case and the one at 7 gets
        // the prefix, leaving seventeen as they are. A position ending in 3 cannot also end in 7,
        // so no name gets both changes.
        if (i % 10 == 3) {
            // Lower-case ASCII letters lie 32 above the capitals. Digits and dots pass unchanged,
            // so BETA.DIST becomes beta.dist.
            for (char& c : q) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        } else if (i % 20 == 7) {
            // Chosen by position, not by the age of the function, so long-standing names get the
            // prefix too and find() has to resolve them as well.
            q = "_xlfn." + q;
        }
        out.push_back(std::move(q));
        ++i;
    }
    return out;
}

// Picks a catalogue, prepares the spellings to ask for, then looks all of them up in each
// iteration and checks the number of hits at the end.
void BM_CallLookup(benchmark::State& state) {
    const std::vector<std::string_view> names = split_names();
    const FunctionCatalogue own = bench_catalogue(names);
    const FunctionCatalogue& library = function_catalogue_init();
    // Both choices are existing const objects of one type, so the reference binds to one of them
    // without a copy. own is a local declared earlier and so outlives the reference.
    const FunctionCatalogue& catalogue = library.size() >= names.size() ? library : own;
    // Derived from the catalogue just chosen, not from names, so each query has an entry behind it
    // and a miss means that find() failed on a spelling.
    const std::vector<std::string> asked = queries(catalogue);
    std::size_t found = 0;
    for (auto _ : state) {
        for (const std::string& q : asked) {
            const FunctionEntry* fn = catalogue.find(q);
            benchmark::DoNotOptimize(fn);
            // Adds 1 for a hit and 0 for a miss, which leaves the judging until after the loop.
            found += fn != nullptr;
        }
    }
    // One iteration is a full pass, so 500 queries over 100 iterations must give 50,000 hits. A
    // single miss fails the benchmark.
    if (found != asked.size() * static_cast<std::size_t>(state.iterations()))
        state.SkipWithError("a name was not found");
    // Items are single lookups, which makes the rate comparable between catalogues of different
    // size.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(asked.size()));
    // Shows in the results how large the measured catalogue was, since the size depends on the
    // choice above.
    state.counters["catalogue_entries"] = static_cast<double>(catalogue.size());
}
BENCHMARK(BM_CallLookup);

}  // namespace

BENCHMARK_MAIN();
