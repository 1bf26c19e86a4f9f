// The two labels and the role of every parameter, in term order. Design variable f of
// a factor belongs to category f + 1, which its label shows in brackets.
#include <cstdio>
#include <string>

#include "core/format.h"
#include "core/state.h"
#include "model/model.h"

namespace {

constexpr std::size_t maxLabelLength = 20;

std::string name(int v) { return state.variableNames[v]; }
std::string name5(int v) { return state.variableNames[v].substr(0, 5); }
std::string level(int f)
{
    char text[16];
    std::snprintf(text, sizeof text, "(%d)", f + 1);
    return text;
}

// Written like every real of a report, halves rounded away from zero.
std::string cutpointText(int v, int f) { return formatFixed(toDouble(state.cutpoints[f][v]), 10, 2); }

}  // namespace

std::string categoryLabel(int v, int c)
{
    if (v < 1 || v > state.variableCount || c < 1 || c > state.categoryCount[v] || c > maxCategories) return "";
    // The category must hold the value c alone: its cutpoints c - 0.5 and c + 0.5, as
    // braxel-import defines a text factor; a factor defined anew loses its texts.
    if (c > 1 && toDouble(state.cutpoints[c - 1][v]) != c - 0.5) return "";
    if (c < state.categoryCount[v] && toDouble(state.cutpoints[c][v]) != c + 0.5) return "";
    return state.valueLabels[v][c];
}

namespace {

struct LabelWriter {
    int p = 0;   // parameters labelled so far

    void add(const std::string& label, const std::string& cutpointLabel, int role, const std::string& text = "")
    {
        if (p >= maxParameters) return;   // the tables hold maxParameters
        ++p;
        state.parameterLabel[p] = label.substr(0, maxLabelLength);
        state.parameterValueLabel[p] = text;
        state.parameterCutpointLabel[p] = cutpointLabel.substr(0, maxLabelLength);
        state.parameterRole[p] = std::uint8_t(role);
    }
};

}  // namespace

void buildParameterLabels()
{
    for (int p = 1; p <= maxParameters; ++p) {
        state.parameterLabel[p].clear();
        state.parameterCutpointLabel[p].clear();
        state.parameterValueLabel[p].clear();
    }
    LabelWriter out;
    for (int t = 1; t <= state.termCount && t <= maxTerms; ++t) {
        int a = state.termFirstVariable[t], b = state.termSecondVariable[t];
        int da = int(state.categoryCount[a]) - 1;
        int db = int(state.categoryCount[b]) - 1;
        switch (state.termKind[t]) {
        case termSingle: out.add(name(a), "SINGLE", roleSingle); break;
        case termSingleBySingle: out.add(name(a) + "*" + name(b), "SINGLE", roleSingle); break;
        case termSingleByFactor:
            for (int f = 1; f <= db; ++f)
                out.add(name(a) + "*" + name5(b) + level(f), "INTER.", roleInteraction);
            break;
        case termFactor:
            for (int f = 1; f <= da; ++f)
                out.add(name(a) + level(f), cutpointText(a, f),
                        state.codingScheme[a] == 1 ? roleBaseline : rolePreceding, categoryLabel(a, f + 1));
            break;
        case termFactorBySingle:
            for (int f = 1; f <= da; ++f)
                out.add(name5(a) + level(f) + name(b), "INTER.", roleInteraction);
            break;
        case termFactorByFactor:
            for (int f = 1; f <= da; ++f)
                for (int g = 1; g <= db; ++g)
                    out.add(name5(a) + level(f) + name5(b) + level(g), "INTER.", roleInteraction);
            break;
        default: break;
        }
    }
}
