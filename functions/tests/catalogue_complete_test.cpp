// functions/tests/catalogue_complete_test.cpp — every worksheet function
// that formulas may call resolves to an implementation in the built
// catalogue, so no call falls to #NAME?.
//
// The families join the library one by one. Sections whose family is not
// in the library yet are listed in kWaitingFor; the family that lands takes
// its section off the list, and once the list is empty the test also checks
// the whole catalogue: 490 entries in section order, then the evaluator's
// own forms.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "functions/catalogue.h"

namespace calvix::functions {
namespace {

struct SectionNames {
    std::string_view title;
    // The section's names in catalogue order, separated by spaces.
    std::string_view names;
};

// clang-format off
const SectionNames kAllSections[] = {
    {"math and trigonometry",
         "SUM PERCENTOF SUMSQ SUMPRODUCT SUMX2MY2 SUMX2PY2 SUMXMY2 PRODUCT ROUND ROUNDUP ROUNDDOWN MROUND "
         "CEILING CEILING.MATH CEILING.PRECISE ISO.CEILING FLOOR FLOOR.MATH FLOOR.PRECISE INT TRUNC MOD "
         "QUOTIENT ABS SIGN SQRT SQRTPI POWER EXP LN LOG LOG10 PI RAND RANDBETWEEN FACT FACTDOUBLE COMBIN "
         "COMBINA PERMUT PERMUTATIONA GCD LCM EVEN ODD SIN COS TAN ASIN ACOS ATAN ATAN2 SINH COSH TANH ASINH "
         "ACOSH ATANH COT COTH CSC CSCH SEC SECH ACOT ACOTH DEGREES RADIANS ROMAN ARABIC BASE DECIMAL MMULT "
         "MDETERM MINVERSE MUNIT SERIESSUM MULTINOMIAL SUMIF SUMIFS COUNTIF COUNTIFS AVERAGEIF AVERAGEIFS "
         "MAXIFS MINIFS "},
    {"statistical",
         "AVERAGE AVERAGEA MEDIAN MODE MODE.SNGL MODE.MULT STDEV STDEV.S STDEV.P STDEVP STDEVA STDEVPA VAR "
         "VAR.S VAR.P VARP VARA VARPA MIN MINA MAX MAXA LARGE SMALL RANK RANK.EQ RANK.AVG PERCENTILE "
         "PERCENTILE.INC PERCENTILE.EXC QUARTILE QUARTILE.INC QUARTILE.EXC PERCENTRANK PERCENTRANK.INC "
         "PERCENTRANK.EXC COUNT COUNTA COUNTBLANK CORREL PEARSON RSQ SLOPE INTERCEPT STEYX FORECAST "
         "FORECAST.LINEAR TREND GROWTH LINEST LOGEST COVARIANCE.P COVARIANCE.S COVAR DEVSQ AVEDEV GEOMEAN "
         "HARMEAN TRIMMEAN KURT SKEW SKEW.P STANDARDIZE FREQUENCY PROB NORM.DIST NORMDIST NORM.INV NORMINV "
         "NORM.S.DIST NORMSDIST NORM.S.INV NORMSINV T.DIST T.DIST.2T T.DIST.RT TDIST T.INV T.INV.2T TINV "
         "T.TEST TTEST CHISQ.DIST CHISQ.DIST.RT CHIDIST CHISQ.INV CHISQ.INV.RT CHIINV CHISQ.TEST CHITEST "
         "F.DIST F.DIST.RT FDIST F.INV F.INV.RT FINV F.TEST FTEST BINOM.DIST BINOMDIST BINOM.DIST.RANGE "
         "BINOM.INV CRITBINOM POISSON.DIST POISSON EXPON.DIST EXPONDIST GAMMA GAMMA.DIST GAMMADIST GAMMA.INV "
         "GAMMAINV GAMMALN GAMMALN.PRECISE BETA.DIST BETADIST BETA.INV BETAINV LOGNORM.DIST LOGNORMDIST "
         "LOGNORM.INV LOGINV WEIBULL.DIST WEIBULL HYPGEOM.DIST HYPGEOMDIST NEGBINOM.DIST NEGBINOMDIST "
         "CONFIDENCE CONFIDENCE.NORM CONFIDENCE.T Z.TEST ZTEST FISHER FISHERINV PHI GAUSS "},
    {"exponential-smoothing forecasts",
         "FORECAST.ETS FORECAST.ETS.CONFINT FORECAST.ETS.SEASONALITY FORECAST.ETS.STAT "},
    {"text",
         "CONCATENATE CONCAT TEXTJOIN LEFT LEFTB RIGHT RIGHTB MID MIDB LEN LENB LOWER UPPER PROPER TRIM CLEAN "
         "SUBSTITUTE REPLACE REPLACEB REPT FIND FINDB SEARCH SEARCHB EXACT CHAR CODE UNICHAR UNICODE VALUE "
         "NUMBERVALUE FIXED DOLLAR USDOLLAR BAHTTEXT T TEXTBEFORE TEXTAFTER TEXTSPLIT VALUETOTEXT ARRAYTOTEXT "
         "REGEXTEST REGEXEXTRACT REGEXREPLACE ASC DBCS JIS PHONETIC "},
    {"date and time",
         "DATE TIME YEAR MONTH DAY HOUR MINUTE SECOND NOW TODAY WEEKDAY WEEKNUM ISOWEEKNUM EDATE EOMONTH "
         "DATEDIF DATEVALUE TIMEVALUE DAYS DAYS360 NETWORKDAYS NETWORKDAYS.INTL WORKDAY WORKDAY.INTL YEARFRAC "},
    {"lookup and reference",
         "VLOOKUP HLOOKUP LOOKUP MATCH XLOOKUP XMATCH INDEX ROWS COLUMNS TRANSPOSE ADDRESS "},
    {"dynamic arrays",
         "FILTER SORT SORTBY UNIQUE SEQUENCE RANDARRAY VSTACK HSTACK TOROW TOCOL WRAPROWS WRAPCOLS TAKE DROP "
         "CHOOSEROWS CHOOSECOLS EXPAND GROUPBY PIVOTBY "},
    {"financial",
         "PMT IPMT PPMT PV FV NPER RATE CUMIPMT CUMPRINC NPV XNPV IRR XIRR MIRR FVSCHEDULE EFFECT NOMINAL "
         "ISPMT PDURATION RRI DOLLARDE DOLLARFR SLN SYD DB DDB VDB AMORLINC AMORDEGRC ACCRINT ACCRINTM "
         "COUPDAYBS COUPDAYS COUPDAYSNC COUPNCD COUPPCD COUPNUM DISC PRICEDISC YIELDDISC INTRATE RECEIVED "
         "TBILLPRICE TBILLYIELD TBILLEQ PRICEMAT YIELDMAT PRICE YIELD DURATION MDURATION ODDFPRICE ODDFYIELD "
         "ODDLPRICE ODDLYIELD EUROCONVERT "},
    {"information, logical, web and cube",
         "ISBLANK ISERR ISERROR ISNA ISNUMBER ISTEXT ISNONTEXT ISLOGICAL ISEVEN ISODD TYPE ERROR.TYPE NA N "
         "INFO AND OR XOR NOT TRUE FALSE IF IFS IFERROR IFNA SWITCH CHOOSE HYPERLINK ENCODEURL WEBSERVICE "
         "FILTERXML CUBEKPIMEMBER CUBEMEMBER CUBEMEMBERPROPERTY CUBERANKEDMEMBER CUBESET CUBESETCOUNT "
         "CUBEVALUE "},
    {"engineering",
         "BIN2DEC BIN2HEX BIN2OCT DEC2BIN DEC2HEX DEC2OCT HEX2BIN HEX2DEC HEX2OCT OCT2BIN OCT2DEC OCT2HEX "
         "BITAND BITOR BITXOR BITLSHIFT BITRSHIFT CONVERT DELTA GESTEP ERF ERF.PRECISE ERFC ERFC.PRECISE "
         "COMPLEX IMABS IMAGINARY IMREAL IMARGUMENT IMCONJUGATE IMCOS IMCOSH IMCOT IMCSC IMCSCH IMDIV IMEXP "
         "IMLN IMLOG10 IMLOG2 IMPOWER IMPRODUCT IMSEC IMSECH IMSIN IMSINH IMSQRT IMSUB IMSUM IMTAN BESSELJ "
         "BESSELY BESSELI BESSELK "},
    {"database",
         "DSUM DAVERAGE DCOUNT DCOUNTA DGET DMAX DMIN DPRODUCT DSTDEV DSTDEVP DVAR DVARP "},
};
// clang-format on

// The sections whose family has not joined the library yet.
const std::set<std::string_view> kWaitingFor = {};

// Single names of otherwise complete sections that wait for another family.
const std::set<std::string_view> kWaitingNames = {};

std::vector<std::string> split(std::string_view names) {
    std::vector<std::string> out;
    std::istringstream in{std::string(names)};
    for (std::string name; in >> name;) out.push_back(name);
    return out;
}

TEST(CatalogueComplete, TheNameListsHoldEveryFunctionOnce) {
    std::set<std::string> all;
    std::size_t count = 0;
    for (const SectionNames& s : kAllSections) {
        for (const std::string& name : split(s.names)) {
            EXPECT_TRUE(all.insert(name).second) << name;
            ++count;
        }
    }
    EXPECT_EQ(count, 490u);
    for (std::string_view title : kWaitingFor) {
        bool known = false;
        for (const SectionNames& s : kAllSections) known = known || s.title == title;
        EXPECT_TRUE(known) << title;
    }
}

TEST(CatalogueComplete, EveryNameOfALandedSectionResolves) {
    for (const SectionNames& s : kAllSections) {
        if (kWaitingFor.contains(s.title)) continue;
        SCOPED_TRACE(std::string(s.title));
        for (const std::string& name : split(s.names)) {
            if (kWaitingNames.contains(name)) continue;
            const FunctionEntry* fn = find_function(name);
            ASSERT_NE(fn, nullptr) << name << " does not resolve";
            // Run by the implementation or by an evaluator form that exists.
            EXPECT_TRUE(fn->implementation != nullptr || fn->lazy_form != LazyForm::None) << name;
            EXPECT_NE(fn->lazy_form, LazyForm::NotBuilt) << name << " still ends as #NAME?";
        }
    }
}

TEST(CatalogueComplete, EveryEntryIsAKnownFunction) {
    std::set<std::string, std::less<>> all;
    for (const SectionNames& s : kAllSections) {
        for (const std::string& name : split(s.names)) all.insert(name);
    }
    for (const FunctionEntry& e : function_catalogue_init().entries()) {
        // The evaluator's own forms (LET, OFFSET, the operator forms) and the
        // rows that hold a place for a family still to come are rows of
        // their own kind.
        if (e.lazy_form != LazyForm::None) continue;
        EXPECT_TRUE(all.contains(e.name)) << e.name;
        EXPECT_NE(e.implementation, nullptr) << e.name;
    }
}

TEST(CatalogueComplete, WholeCatalogueInSectionOrder) {
    if (!kWaitingFor.empty() || !kWaitingNames.empty()) {
        GTEST_SKIP() << kWaitingFor.size() << " sections and " << kWaitingNames.size()
                     << " names have not joined the library yet";
    }
    // The 490 listed functions stand in section order; every other row is one
    // of the evaluator's own forms (TEXT, for one, has its row in the text
    // section).
    std::set<std::string, std::less<>> all;
    for (const SectionNames& s : kAllSections) {
        for (const std::string& name : split(s.names)) all.insert(name);
    }
    std::vector<const FunctionEntry*> entries;
    for (const FunctionEntry& e : function_catalogue_init().entries()) {
        if (all.contains(e.name)) {
            entries.push_back(&e);
        } else {
            EXPECT_NE(e.lazy_form, LazyForm::None) << e.name;
        }
    }
    ASSERT_EQ(entries.size(), 490u);
    std::size_t i = 0;
    for (const SectionNames& s : kAllSections) {
        SCOPED_TRACE(std::string(s.title));
        const std::vector<std::string> names = split(s.names);
        if (s.title == "database") {
            // Its rows are built with the catalogue; only the set is fixed.
            const std::set<std::string> want(names.begin(), names.end());
            for (std::size_t k = 0; k < names.size(); ++k)
                EXPECT_TRUE(want.contains(std::string(entries[i + k]->name)));
        } else {
            for (std::size_t k = 0; k < names.size(); ++k)
                EXPECT_EQ(entries[i + k]->name, names[k]);
        }
        i += names.size();
    }
}

}  // namespace
}  // namespace calvix::functions
