// The text forest plot of the additional statistics, within 79 columns.
//
// Layout: TERM T(labelWidth), O.R., LOWER, UPPER each T(numberWidth) as the results
// table prints them (labelWidth the longest label, at least 4; numberWidth two more
// than the longest figure, at least 7; one more only where the bar would be narrower
// than 24 cells), two blanks, and the bar of the remaining cells:
//   a vertical line in the cell of 1 in every row;
//   the limits as a horizontal line with an end mark at each limit, crossing the line
//   at 1; a limit beyond an end of the axis (0 below, "ND" above) as an arrow at that
//   end;
//   the odds ratio as a square over the line (an arrow at the end when it is 0 or the
//   overflow value, or when the estimate runs off, which a legend line explains).
// Below the rows the axis: a line with a tick at each labelled value, and the labels
// centred under their ticks. Box characters are code page 437: on the screen the
// console shows them as the terminal allows; in a file or on the printer they become
// UTF-8 in a UTF-8 locale and ASCII stand-ins (| - + # < >) elsewhere.
#include "console/console.h"
#include "report/forest.h"
#include "report/report.h"

namespace {

constexpr int lineWidth = 79;   // column 80 would wrap on the screen
constexpr int barGap = 2;
constexpr int minimumBar = 24;

constexpr char vertical = char(0xB3);
constexpr char horizontal = char(0xC4);
constexpr char crossing = char(0xC5);
constexpr char lowerEnd = char(0xC3);
constexpr char upperEnd = char(0xB4);
constexpr char tickDown = char(0xC2);
constexpr char square = char(0xFE);
constexpr char arrowRight = char(0x10);
constexpr char arrowLeft = char(0x11);

int barOffset(const ForestTextLayout& layout) { return layout.labelWidth + 3 * layout.numberWidth + barGap; }

// The cell of a figure: its place on the axis, or the end it lies beyond.
int figureCell(const ForestAxis& axis, const ForestFigure& f)
{
    if (f.place == AxisPlace::below) return 0;
    if (f.place == AxisPlace::above) return axis.cells - 1;
    return valueCell(axis, f.value);
}

struct TextPage {
    bool screen;
    int lines;   // lines of the current page
    int limit;   // lines a page holds
};

TextPage page;

void emit(const std::string& text)
{
    std::size_t used = text.find_last_not_of(' ') + 1;   // 0 for a blank line
    if (page.screen) {
        reportWrite(text.substr(0, used));
    } else {
        std::string plain;
        char buffer[8];
        for (std::size_t i = 0; i < used; ++i) plain += plainGlyph(std::uint8_t(text[i]), buffer);
        reportWrite(plain);
    }
    reportEndLine();
    ++page.lines;
}

void startTextPage(bool first)
{
    if (page.screen) {
        if (first) clearScreen();
        else newPage();
        page.lines = 0;
        page.limit = state.screenRows - 1;
        emit("");   // the MORE box stands in the first row
    } else {
        startPage();
        page.lines = 3;   // sheet start, page header, empty line
        page.limit = pageLength();
    }
}

}  // namespace

ForestTextLayout forestTextLayout(const ForestPlot& plot)
{
    ForestTextLayout layout{};
    layout.labelWidth = 4;
    layout.numberWidth = 7;
    for (int r = 1; r <= plot.rowCount; ++r) {
        const ForestRow& row = plot.rows[r];
        if (int(row.label.size()) > layout.labelWidth) layout.labelWidth = int(row.label.size());
        for (const ForestFigure* f : {&row.oddsRatio, &row.lower, &row.upper})
            if (int(f->text.size()) + 2 > layout.numberWidth) layout.numberWidth = int(f->text.size()) + 2;
    }
    // Long labels and figures together: one blank before the figures leaves the bar room.
    if (lineWidth - barOffset(layout) < minimumBar && layout.numberWidth > 7) --layout.numberWidth;
    layout.axis = chooseForestAxis(forestAxisValues(plot), lineWidth - barOffset(layout));
    return layout;
}

std::string forestTitleLine(const ForestPlot& plot)
{
    return "ODDS RATIOS WITH " + std::to_string(plot.confidenceLevel) +
           "% CONFIDENCE LIMITS ON A LOGARITHMIC SCALE";
}

std::string forestHeadingLine(const ForestTextLayout& layout)
{
    return formatText("TERM", layout.labelWidth) + formatText("O.R.", layout.numberWidth) +
           formatText("LOWER", layout.numberWidth) + formatText("UPPER", layout.numberWidth);
}

std::string forestDashesLine(const ForestTextLayout& layout)
{
    return formatText("----", layout.labelWidth) + formatText("----", layout.numberWidth) +
           formatText("-----", layout.numberWidth) + formatText("-----", layout.numberWidth);
}

std::string forestRowLine(const ForestTextLayout& layout, const ForestRow& row)
{
    const ForestAxis& axis = layout.axis;
    std::string bar(std::size_t(axis.cells), ' ');
    int one = oneCell(axis);
    bar[std::size_t(one)] = vertical;
    if (row.lower.place != AxisPlace::none && row.upper.place != AxisPlace::none) {
        int lo = figureCell(axis, row.lower), hi = figureCell(axis, row.upper);
        for (int c = lo; c <= hi; ++c) bar[std::size_t(c)] = c == one ? crossing : horizontal;
        bar[std::size_t(lo)] = row.lower.place == AxisPlace::below ? arrowLeft : lowerEnd;
        bar[std::size_t(hi)] = row.upper.place == AxisPlace::above ? arrowRight : upperEnd;
    }
    switch (row.oddsRatio.place) {
    case AxisPlace::on: bar[std::size_t(valueCell(axis, row.oddsRatio.value))] = square; break;
    case AxisPlace::below: bar[0] = arrowLeft; break;
    case AxisPlace::above: bar[std::size_t(axis.cells - 1)] = arrowRight; break;
    case AxisPlace::none: break;
    }
    return formatText(row.label, layout.labelWidth) + formatText(row.oddsRatio.text, layout.numberWidth) +
           formatText(row.lower.text, layout.numberWidth) + formatText(row.upper.text, layout.numberWidth) +
           std::string(barGap, ' ') + bar;
}

std::string forestAxisLine(const ForestTextLayout& layout)
{
    const ForestAxis& axis = layout.axis;
    std::string line(std::size_t(axis.cells), horizontal);
    for (int t = 0; t < axis.tickCount; ++t) line[std::size_t(tickCell(axis, t))] = tickDown;
    line[std::size_t(oneCell(axis))] = crossing;
    return std::string(std::size_t(barOffset(layout)), ' ') + line;
}

std::string forestTickLine(const ForestTextLayout& layout)
{
    const ForestAxis& axis = layout.axis;
    std::string line(std::size_t(axis.cells), ' ');
    for (int t = 0; t < axis.tickCount; ++t) {
        std::string label = tickLabel(axis.ticks[t]);
        line.replace(std::size_t(tickLabelStart(axis, t)), label.size(), label);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return std::string(std::size_t(barOffset(layout)), ' ') + line;
}

void writeForestPlot(const FitReport& report)
{
    const ForestPlot& plot = report.plot;
    if (plot.rowCount == 0) return;
    ForestTextLayout layout = forestTextLayout(plot);
    page.screen = isScreen();
    startTextPage(true);
    std::string title = forestTitleLine(plot);
    emit("");
    emit(title);
    emit(std::string(title.size(), '-'));
    // Every page: the heading, as many rows as leave room for the axis, the axis.
    constexpr int frameLines = 4;
    int r = 1;
    while (r <= plot.rowCount) {
        if (page.lines + frameLines + 1 > page.limit) startTextPage(false);
        emit(forestHeadingLine(layout));
        emit(forestDashesLine(layout));
        do emit(forestRowLine(layout, plot.rows[r++]));
        while (r <= plot.rowCount && page.lines + 2 < page.limit);
        emit(forestAxisLine(layout));
        emit(forestTickLine(layout));
        if (r <= plot.rowCount) startTextPage(false);
    }
    if (anyDiverging(plot)) {
        if (page.lines + 1 > page.limit) startTextPage(false);
        emit(divergingLegend);
    }
    if (page.screen) showMore();
}
