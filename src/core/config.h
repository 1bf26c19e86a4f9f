// The one place that knows the number type of the build.
//
// braxel87:    Cell = 32-bit float, working real = double, 200 variables, 16000 records.
// braxel-soft: Cell = the 6-byte Real48, working real = a double that is rounded to the
//              Real48 grid at every store, 150 variables, 9000 records.
// braxel-large: Cell = working real = double, 255 variables, records up to 2^31 - 1 (as
//              many as memory holds), matched sets as large as the dataset.
//
// The build defines BRAXEL_SOFT and BRAXEL_LARGE to 0 or 1 (at most one of them 1). The
// counts of records, of a set's records and of its cases have a type of their own here:
// 16 bits in the classic builds, whose reports and files must not change, 32 in
// braxel-large. Nothing else in the program says float,
// double or Real48 by name for a stored or working real; it says Cell and Real and
// uses the helpers below for mathematics, conversion and limits.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/real48.h"

#ifndef BRAXEL_SOFT
#define BRAXEL_SOFT 0
#endif
#ifndef BRAXEL_LARGE
#define BRAXEL_LARGE 0
#endif
#if BRAXEL_SOFT && BRAXEL_LARGE
#error "braxel-soft and braxel-large are different builds"
#endif

// A value as braxel87 stores it (the nearest 32-bit float); braxel-soft's is roundToReal48,
// braxel-large's the double itself.
inline double braxel87CellValue(double x) { return double(float(x)); }
inline double braxelLargeCellValue(double x) { return x; }

// The limits of every build, for the tools that prepare data for any of them. The
// classic builds keep the classic programs' variables and records, so that their reports
// and files do not change; braxel-large takes 255 variables, the most that an 8-bit term
// entry names, and records up to the largest 32-bit signed count.
struct BuildLimits {
    const char* program;     // program file name
    int maxVariables;
    int maxRecords;
    double cellMaximum;      // largest finite Cell value
    double (*cellValue)(double);   // a value within cellMaximum as the build stores it
    double exactWholeLimit;  // whole numbers from here up are not all exact in a Cell
    bool classic;            // braxel87 and braxel-soft, which read each other's files
};
constexpr BuildLimits braxel87Limits = {"braxel87", 200, 16000, 3.4028234663852886e38, braxel87CellValue, 16777216.0, true};
constexpr BuildLimits braxelSoftLimits = {"braxel-soft", 150, 9000, real48Maximum, roundToReal48, 1099511627776.0, true};
constexpr BuildLimits braxelLargeLimits = {"braxel-large", 255, 2147483647, 1.7976931348623157e308,
                                           braxelLargeCellValue, 9007199254740992.0, false};

#if BRAXEL_SOFT

using Cell = Cell48;     // six bytes in memory
using Real = SoftReal;   // rounds to the Real48 grid at every store

inline constexpr const BuildLimits& thisBuild = braxelSoftLimits;
constexpr int cellBytes = 6;
constexpr bool softBuild = true;
constexpr bool largeBuild = false;
// The relative rounding of the working real: 40 bits of mantissa.
constexpr double workingRounding = 1.8189894035458565e-12;

// Bounds of the bounded exponential.
constexpr double expLowerBound = -88.0;
constexpr double expUpperBound = 88.0;
// Scientific output: exponent digits and the mantissa digits taken from the width.
constexpr int scientificExponentDigits = 2;
constexpr int scientificWidthOverhead = 6;
constexpr const char* buildLine = "braxel (WITHOUT 8087 SUPPORT)";

#elif BRAXEL_LARGE

using Cell = double;
using Real = double;

inline constexpr const BuildLimits& thisBuild = braxelLargeLimits;
constexpr int cellBytes = 8;
constexpr bool softBuild = false;
constexpr bool largeBuild = true;
constexpr double workingRounding = 2.220446049250313e-16;

constexpr double expLowerBound = -1000.0;
constexpr double expUpperBound = 1000.0;
constexpr int scientificExponentDigits = 4;
constexpr int scientificWidthOverhead = 8;
constexpr const char* buildLine = "braxel-large (64-BIT DATA)";

#else

using Cell = float;
using Real = double;

inline constexpr const BuildLimits& thisBuild = braxel87Limits;
constexpr int cellBytes = 4;
constexpr bool softBuild = false;
constexpr bool largeBuild = false;
constexpr double workingRounding = 2.220446049250313e-16;

constexpr double expLowerBound = -1000.0;
constexpr double expUpperBound = 1000.0;
constexpr int scientificExponentDigits = 4;
constexpr int scientificWidthOverhead = 8;
constexpr const char* buildLine = "braxel (WITH 8087 SUPPORT)";

#endif

// The limits of this build, from its line of the table above.
constexpr int maxVariables = thisBuild.maxVariables;
constexpr int maxRecords = thisBuild.maxRecords;
constexpr const char* programFileName = thisBuild.program;
// Largest finite Cell value; beyond it a value has no Cell form.
constexpr double cellMaximum = thisBuild.cellMaximum;
// Whole numbers from here up are not all exact in a Cell: 2^24 in a float, 2^40 in a
// Real48, 2^53 in a double (their significant bits).
constexpr double cellExactWholeLimit = thisBuild.exactWholeLimit;

static_assert(sizeof(Cell) == cellBytes, "a Cell has the width of its build");

// The limits every build shares, each with why it is that number; the fixed tables of
// the session's state are sized from them.

// Variables of a dataset at the least, as the classic programs' dialogue and files take.
constexpr int minVariables = 4;
// A variable name: the dictionary file keeps a length byte and 8 characters.
constexpr int maxNameLength = 8;
// Terms of a model: one for each parameter a model may have (every term has one or
// more, except a factor left with a single category).
constexpr int maxTerms = 60;
// Parameters of a model: with the constant, the state keeps the information matrix and
// the covariance of 61 x 61 as packed triangles of 1891 entries.
constexpr int maxParameters = 60;
constexpr int maxFitParameters = maxParameters + 1;   // the model's parameters and the constant
constexpr int maxPacked = maxFitParameters * (maxFitParameters + 1) / 2;   // entries of a packed triangle
// Records per block of design rows: one fixed buffer of 70 x 61 cells, through which a
// cycle reads every record once (a larger matched set is summed over several blocks).
constexpr int designBlockRows = 70;
// Categories a factor may be given: its 8 cutpoints and the one a missing code adds
// fill the 9 cutpoint rows of the dictionary file.
constexpr int maxCategories = 9;
// Cutpoint slots of a variable, k = 1..10, and the rows and columns of the coding
// tables: a factor reads at most maxCategories cutpoints (10 categories); the dictionary
// file stores rows 1..9, and slot 10 stays 0.
constexpr int maxCutpoints = 10;
// The text kept of a category's label from a values file: short, so that the fixed
// table of every variable's labels stays small (at most 256 x 10 x 41 bytes, 105 KB).
constexpr int maxValueLabelBytes = 40;
// A file name: the classic programs' field of 45 characters in every file dialogue.
constexpr int maxFileNameLength = 45;
// The dataset title: one 80-column row, a length byte and 80 characters in the file.
constexpr int maxTitleLength = 80;
// A typed title: it stays on the row of its prompt "Title ?".
constexpr int maxTitleInput = 60;
// The data file's read buffer: few reads for little memory.
constexpr std::size_t dataBufferBytes = 8192;
// A token of the data file: what a length-byte string holds; a longer one is no number.
constexpr std::size_t maxTokenLength = 255;
static_assert(maxCutpoints > maxCategories, "every cutpoint a factor reads has its slot");

// Counts of records (the dataset, the fit, a matched set) and of a set's cases.
#if BRAXEL_LARGE
using RecordCount = std::int32_t;
using SetCaseCount = std::int32_t;
// Digits of the loader's record counter and width of a count in the descriptive tables.
constexpr int recordCounterDigits = 10;
constexpr int descriptiveCountWidth = 11;
// Bytes per record of the work tables sized to the dataset (the record flags of case
// selection and missing values, the saved column of the trend test, the sorted values
// of a percentile): fixed tables in the classic builds, allocated when used here.
constexpr int recordWorkBytes = 2 + 2 * 8;
#else
using RecordCount = std::uint16_t;
using SetCaseCount = std::int16_t;
constexpr int recordCounterDigits = 5;
constexpr int descriptiveCountWidth = 10;
constexpr int recordWorkBytes = 0;
#endif
static_assert(RecordCount(maxRecords) == maxRecords, "every record count fits its type");

// Conversions between the build's types and plain doubles (for formatting and parsing).
inline double toDouble(double x) { return x; }
inline double toDouble(float x) { return x; }
#if BRAXEL_SOFT
inline double toDouble(SoftReal x) { return x.value(); }
inline double toDouble(Cell48 x) { return x.value(); }
#endif

// Rounds a double to what a Cell can hold (nearest float, or the Real48 grid).
inline double roundToCell(double x) { return toDouble(Cell(x)); }
// Rounds a double to what the working real can hold.
inline double roundToReal(double x) { return toDouble(Real(x)); }

// The value of the bounded exponential beyond expUpperBound, in every build: an odds
// ratio or limit that has no finite value carries it, and the reports show it as "ND".
constexpr double expOverflowValue = 1.0E30;
// The rule of every accumulated sum of products: the products and their sum at full
// precision (double), then one rounding, on the store to the working real.
// addRounded(w, exact) is w + exact so rounded; addProduct(w, x, y) is w + x * y.
inline Real addRounded(Real w, double exact) { return Real(toDouble(w) + exact); }
inline Real addProduct(Real w, double x, double y) { return addRounded(w, x * y); }

// Mathematics of the working real; each result is stored, so it is rounded in braxel-soft.
inline Real realExp(Real x) { return Real(std::exp(toDouble(x))); }
inline Real realLog(Real x) { return Real(std::log(toDouble(x))); }
inline Real realSqrt(Real x) { return Real(std::sqrt(toDouble(x))); }
inline Real realAbs(Real x) { return Real(std::fabs(toDouble(x))); }
inline Real realTrunc(Real x) { return Real(std::trunc(toDouble(x))); }
