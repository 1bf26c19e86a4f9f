// Main menu choice 4: the covariance matrix of the estimates of the last fit.
//
// printCovarianceMatrix writes the lower triangle of state.covariance (packed by rows,
// element (i, j) at packedIndex(i, j)) to the open report channel, labelled by
// state.parameterLabel, in blocks of columns: 5 on the screen (72 columns), 10 on the
// printer or in a file. Every parameter row of every block is written, so rows above a
// block's first column show only their label. On the screen the report pages with the
// MORE box once 24 lines are counted; printed, it has no page header of its own.
//
// A model refused for more than 60 parameters leaves parameterCount above what the
// tables hold; the report then says so instead of reading past them. A fit that failed
// (singular matrix, no records, cases or controls) leaves no covariance of its model,
// only a partial factor or the matrix of an earlier model: the report says so too.
#include <algorithm>

#include "auxreports/auxreports.h"
#include "console/console.h"
#include "core/state.h"
#include "model/model.h"
#include "report/report.h"

namespace {

constexpr int labelWidth = 12;
constexpr int valueWidth = 12;
constexpr int valueDecimals = 5;
constexpr int screenBlockWidth = 5;
constexpr int printedBlockWidth = 10;
constexpr int screenLineLimit = 24;   // lines counted before the MORE box

struct CovarianceBlock {
    int firstColumn;
    int lastColumn;
    int lineCount;   // lines on the current screen page
};

void printCovarianceHeader(CovarianceBlock& block)
{
    reportEndLine();
    reportEndLine();
    reportWrite(std::string(labelWidth, ' '));
    for (int j = block.firstColumn; j <= block.lastColumn; ++j)
        reportWrite(formatText(state.parameterLabel[j], labelWidth));
    reportEndLine();
    block.lineCount += 4;
}

// An entry in F(12,5), or, when that would show a non-zero value as 0.00000 (a
// covariate on a large scale), in the scientific form within the same 12 columns, so
// that the figure can still be used. The scientific form fills 11 of them: a negative
// one keeps a blank before its sign and never runs into the entry on its left. A
// negative zero is written as zero.
std::string covarianceText(double c)
{
    std::string fixed = formatFixed(c, valueWidth, valueDecimals);
    if (c != 0.0 && fixed.find_first_of("123456789") == std::string::npos)
        return formatText(formatScientific(c, valueWidth - 1), valueWidth);
    return fixed;
}

void waitAndClear()
{
    showMore();
    clearScreen();
}

// True when parameterCount describes a matrix that the tables hold: at most 60
// parameters, or 60 and the constant of an unconditional fit.
bool matrixStored(int n)
{
    if (n <= maxParameters) return true;
    return n == maxFitParameters && state.parameterRole[n] == roleConstant;
}

}  // namespace

void printCovarianceMatrix()
{
    const bool screenReport = isScreen();
    const int n = state.parameterCount;
    const int blockWidth = screenReport ? screenBlockWidth : printedBlockWidth;
    if (screenReport) clearScreen();
    if (state.destinationName == "PRN" && n > 5) writeSheetStart();

    reportEndLine();
    reportEndLine();
    reportWrite("COVARIANCE MATRIX ");
    reportEndLine();
    reportEndLine();

    if (!matrixStored(n)) {
        reportWrite("NO COVARIANCE MATRIX: THE MODEL HAS MORE THAN " + std::to_string(maxParameters) +
                    " PARAMETERS.");
        reportEndLine();
        if (screenReport) showMore();
        return;
    }
    if (state.lastFitFailed) {
        reportWrite("NO COVARIANCE MATRIX: THE LAST FIT FAILED.");
        reportEndLine();
        if (screenReport) showMore();
        return;
    }

    CovarianceBlock block{1, std::min(blockWidth, n), 4};
    for (;;) {
        printCovarianceHeader(block);
        for (int i = 1; i <= n; ++i) {
            reportEndLine();
            reportWrite(formatText(state.parameterLabel[i], labelWidth));
            for (int j = block.firstColumn; j <= std::min(i, block.lastColumn); ++j)
                reportWrite(covarianceText(toDouble(state.covariance[packedIndex(i, j)])));
            ++block.lineCount;
            if (screenReport && block.lineCount > screenLineLimit) {
                waitAndClear();
                block.lineCount = 0;
                printCovarianceHeader(block);
            }
        }
        if (block.lastColumn >= n) break;
        block.firstColumn = block.lastColumn + 1;
        block.lastColumn = std::min(block.lastColumn + blockWidth, n);
        if (screenReport) waitAndClear();
        block.lineCount = 0;
    }
    reportEndLine();
    if (screenReport) showMore();
}
