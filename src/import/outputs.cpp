// What braxel-import writes beside the data file: the dictionary put into the state for
// the dictionary writer, and the lines of the codebook (its texts shown safely).
#include "core/state.h"
#include "import/run.h"

namespace importing {

// Puts the dictionary into the state, where the dictionary writer takes it from.
void fillDictionary(const Run& run)
{
    int n = int(run.columns.size());
    state.variableCount = std::uint16_t(n);
    state.outcomeVariable = std::int16_t(run.outcomeColumn);
    state.matchedSetVariable = std::int16_t(run.setColumn);
    // A title keeps its case (the 80-column reports show it in capitals).
    state.title = run.options.haveTitle ? run.options.title : upper(run.options.name.substr(
                                                                          run.options.name.find_last_of('/') == std::string::npos
                                                                              ? 0
                                                                              : run.options.name.find_last_of('/') + 1));
    for (int v = 1; v <= n; ++v) {
        const Column& col = run.columns[std::size_t(v) - 1];
        state.variableNames[v] = col.name;
        state.categoryCount[v] = std::uint8_t(col.categories);
        state.codingScheme[v] = col.categories > 0 ? 1 : 0;
        state.missingValue[v] = Cell(0);
        for (int k = 1; k <= maxCutpoints; ++k) state.cutpoints[k][v] = Cell(k < col.categories ? k + 0.5 : 0.0);
    }
}

// The values file: the dictionary's names, each missing code and each text value's
// text, shown safely so that a line end inside a quoted CSV field stays on its line.
std::string valuesText(const Run& run)
{
    std::string text = "braxel values\nvariables";
    for (const Column& col : run.columns) text += " " + col.name;
    text += "\n";
    for (const Column& col : run.columns)
        if (col.missing > 0) text += "missing " + col.name + " " + numberText(col.missingCode) + "\n";
    for (const Column& col : run.columns)
        if (col.categories > 0)
            for (std::size_t i = 0; i < col.levels.size(); ++i)
                text += "label " + col.name + " " + std::to_string(i + 1) + " " + shownText(col.levels[i]) + "\n";
    return text;
}

std::string codesLine(const Column& col)
{
    std::string line = col.name + ":";
    for (std::size_t i = 0; i < col.levels.size(); ++i)
        line += (i ? ", " : " ") + std::to_string(i + 1) + " = " + shownText(col.levels[i]);
    return line;
}

std::string outcomeLine(const Run& run)
{
    const Column& col = run.columns[std::size_t(run.outcomeColumn) - 1];
    std::string others;
    for (const auto& entry : col.texts)
        if (entry.first != run.caseValue) others += (others.empty() ? "" : ", ") + shownText(entry.first);
    if (col.texts.size() > std::size_t(maxCategories)) others = "every other value";
    return col.name + ": 1 = " + shownText(run.caseValue) + " (case), 0 = " + others + " (control)";
}

std::string kindText(const Run& run, int v)
{
    const Column& col = run.columns[std::size_t(v) - 1];
    const char* order = col.order == LevelOrder::natural ? " by the number each value starts with"
                        : col.order == LevelOrder::given ? " in the order of --levels"
                                                         : " in byte order";
    std::string kind = v == run.outcomeColumn ? (run.haveCaseValue ? "outcome, 1 = " + shownText(run.caseValue) : "outcome")
                       : v == run.setColumn   ? (col.kind == ColumnKind::text ? "matched sets, ids numbered" : "matched sets")
                       : col.kind == ColumnKind::text ? "text, coded 1.." + std::to_string(col.levels.size()) + order
                                                      : "number";
    if (col.categories > 0) kind += ", factor of " + std::to_string(col.categories) + " categories (baseline)";
    if (col.missing > 0) kind += ", " + std::to_string(col.missing) + " missing = " + numberText(col.missingCode);
    return kind;
}

}  // namespace importing
