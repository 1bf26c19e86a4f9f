// Design rows of a block of records: column p of row j holds the value of parameter p
// for record first + j - 1, in the parameter order of the labels. The constant column
// of an unconditional fit is written by the fit itself.
#include <algorithm>
#include <cstring>

#include "core/state.h"
#include "model/model.h"

namespace {

// The table row of the coding scheme of factor v for the value x: entry f is design
// value f. Looked up once per record and term.
const std::uint8_t* designRow(const FitModel& model, int v, double x)
{
    int c = modelCategoryOf(model, x, v);
    return model.codingScheme[v] == 1 ? model.baselineTable[c] : model.precedingTable[c];
}

// The value of variable v of record r as a single variable: the cell, or for the scored
// factor of a trend model its category number less one.
Cell singleValue(const FitModel& model, const FitRecords& records, int r, int v)
{
    Cell x = records.cell(r, v);
    if (v != model.scoredVariable) return x;
    return Cell(double(modelCategoryOf(model, toDouble(x), v) - 1));
}

// A product at working precision, stored at Cell width.
Cell product(double x, double y) { return Cell(toDouble(Real(x) * Real(y))); }

// The rows and columns that earlier blocks (and the fit's constant column) may have
// written. Clearing just these, and not the whole block, leaves every cell outside the
// new block zero while a small matched set costs only its own rows.
int usedRows = designBlockRows;
int usedColumns = maxFitParameters;

void clearUsedArea(int rows, int parameters)
{
    int columns = std::min(parameters + 1, maxFitParameters);   // and the constant's column
    int clearRows = std::max(usedRows, rows);
    int clearColumns = std::max(usedColumns, columns);
    // Zero bytes are the value 0 in either Cell.
    for (int j = 1; j <= clearRows; ++j)
        std::memset(&state.designBlock[j][1], 0, sizeof(Cell) * std::size_t(clearColumns));
    usedRows = rows;
    usedColumns = columns;
}

// Writes the parameter columns of rows 1..last-first+1 of block.
void fillDesignRows(const FitModel& model, const FitRecords& records, DesignRow* block, int first, int last)
{
    int p0 = 0;
    const bool scored = model.scoredVariable != 0;
    for (int t = 1; t <= model.termCount && t <= maxTerms; ++t) {
        int a = model.termFirstVariable[t], b = model.termSecondVariable[t];
        int da = int(model.categoryCount[a]) - 1;
        int db = int(model.categoryCount[b]) - 1;
        int kind = model.termKind[t];
        int width = modelTermParameters(model, t);
        // Columns past the last parameter the block holds are left out.
        if (p0 + width > maxParameters) break;

        // One loop per kind, so that the common single term is a plain copy.
        switch (kind) {
        case termSingle:
            if (scored)
                for (int r = first; r <= last; ++r) block[r - first + 1][p0 + 1] = singleValue(model, records, r, a);
            else
                for (int r = first; r <= last; ++r) block[r - first + 1][p0 + 1] = records.cell(r, a);
            break;
        case termSingleBySingle:
            for (int r = first; r <= last; ++r)
                block[r - first + 1][p0 + 1] = product(toDouble(singleValue(model, records, r, a)),
                                                       toDouble(singleValue(model, records, r, b)));
            break;
        case termSingleByFactor:
            for (int r = first; r <= last; ++r) {
                double xa = toDouble(singleValue(model, records, r, a));
                const std::uint8_t* dB = designRow(model, b, toDouble(records.cell(r, b)));
                for (int f = 1; f <= db; ++f) block[r - first + 1][p0 + f] = product(dB[f], xa);
            }
            break;
        case termFactor:
            for (int r = first; r <= last; ++r) {
                const std::uint8_t* dA = designRow(model, a, toDouble(records.cell(r, a)));
                for (int f = 1; f <= da; ++f) block[r - first + 1][p0 + f] = dA[f];
            }
            break;
        case termFactorBySingle:
            for (int r = first; r <= last; ++r) {
                double xb = toDouble(singleValue(model, records, r, b));
                const std::uint8_t* dA = designRow(model, a, toDouble(records.cell(r, a)));
                for (int f = 1; f <= da; ++f) block[r - first + 1][p0 + f] = product(dA[f], xb);
            }
            break;
        case termFactorByFactor:
            for (int r = first; r <= last; ++r) {
                const std::uint8_t* dA = designRow(model, a, toDouble(records.cell(r, a)));
                const std::uint8_t* dB = designRow(model, b, toDouble(records.cell(r, b)));
                for (int f = 1; f <= da; ++f)
                    for (int g = 1; g <= db; ++g) block[r - first + 1][p0 + (f - 1) * db + g] = dA[f] * dB[g];
            }
            break;
        default: break;
        }
        p0 += width;
    }
}

}  // namespace

void buildDesignRows(int first, int last)
{
    // A block holds designBlockRows records.
    last = std::min(last, first + designBlockRows - 1);
    clearUsedArea(last - first + 1, countParameters());
    fillDesignRows(sessionModel(), sessionRecords(), state.designBlock, first, last);
}

void buildDesignRowsInto(DesignRow* block, int first, int last)
{
    buildModelRows(sessionModel(), sessionRecords(), block, first, last);
}

void buildModelRows(const FitModel& model, const FitRecords& records, DesignRow* block, int first, int last)
{
    last = std::min(last, first + designBlockRows - 1);
    int columns = std::min(model.parameterCount + 1, maxFitParameters);
    for (int j = 1; j <= last - first + 1; ++j)
        std::memset(&block[j][1], 0, sizeof(Cell) * std::size_t(columns));
    fillDesignRows(model, records, block, first, last);
}
