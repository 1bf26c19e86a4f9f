// The results report's shared pieces: the columns of a parameter row, the row texts
// both layouts share and the writers of the three parts, all from the fit's report
// value.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/config.h"
#include "core/fit_report.h"
#include "report/table_columns.h"

// Where a piece of the report goes: straight to the console (screen layout) or to the
// report stream (printed layout).
enum class ResultsSink { console, stream };

void emitText(ResultsSink sink, const std::string& text);
void emitEndLine(ResultsSink sink);

// Shown in place of a figure that the covariance matrix leaves undefined.
extern const char undefinedMark[];

// The columns of a parameter row: CUTPOINT T(12), TERM T(18), COEFF., S.E., Z-SCORE and
// P-VALUE, each F(12,4); then O.R., LOWER and UPPER (12) and REF.CATEG. T(15). The
// printed layout has them all, the screen's first table the estimates, its second the
// term and the odds ratios.
std::span<const TableColumn<ReportedParameter>> estimateColumns();
std::span<const TableColumn<ReportedParameter>> termColumn();
std::span<const TableColumn<ReportedParameter>> oddsRatioColumnList();

// The estimates columns and the odds-ratio columns of parameter p.
std::string coefficientColumns(const FitReport& report, int p);
std::string oddsRatioColumns(const FitReport& report, int p);
// The program title line that opens the first screen.
extern const char reportProgramTitle[];

// An odds ratio: scientific below 0.001 or above 99999999.999, else fixed-point; a limit
// as well, except the overflow value of the bounded exponential, which shows "ND".
std::string oddsRatioText(Real value, int width = 12);
std::string oddsLimitText(Real value, int width = 12);

// The first two screens' contents on a cleared screen (the estimates of every parameter;
// the odds ratios of the tested ones), a page of either table (parameters first..last
// under the table's headings), and all screens with their MORE boxes.
void writeEstimatesTable(const FitReport& report);
void writeOddsRatioTable(const FitReport& report);
void writeEstimatesTable(const FitReport& report, int first, int last);
void writeOddsRatioTable(const FitReport& report, int first, int last);
void writeResultsScreens(const FitReport& report);
// The log-likelihoods, the tests and the criteria block, the same in both layouts.
void writeClosingSection(ResultsSink sink, const FitReport& report);
// The 129-column table after a page header, and the closing section, to the stream.
void writePrintedResults(const FitReport& report);
