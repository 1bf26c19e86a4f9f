// The forest plot of a fit as a standalone SVG 1.1 file, for papers.
//
// The drawing, svgWidth pixels wide: the dataset's title, the method line and the model
// line (wrapped at word ends); a column heading; one row (a <g class="row">) per tested
// parameter with its label, O.R., LOWER and UPPER as text (class label, or, lower,
// upper), the limits as a line (class limits), an arrow beyond the end of the axis for
// a limit beyond it (class arrow) and the odds ratio as a square centred on its place
// (class mark), or for an estimate that runs off (a row of class "row diverging") the
// word in the O.R. column, an arrow at the end it runs towards and a legend line below
// the axis; a dashed line at 1 (class one); the axis with its ticks (class tick,
// tick-label) and its title, which names the confidence level. x on the axis is
// svgPlotLeft + fraction x (svgPlotRight - svgPlotLeft), the fraction of the shared axis
// rule; the ticks are chosen for svgCellPixels per character. No scripts, no styles,
// no references to anything outside the file, so every browser and word processor
// shows the same drawing. Numbers are written without the locale.
//
// The file of the n-th fit of the run is the name given for the first fit, then
// NAME-2.svg, NAME-3.svg ... (the number before the extension), each replaced whole: the
// text goes to a temporary file in the same folder, which is synced and renamed over it.
#include <charconv>

#include "console/console.h"
#include "core/state.h"
#include "model/model.h"
#include "platform/glyphs.h"
#include "report/forest.h"
#include "report/report.h"

namespace {

constexpr int margin = 20;
constexpr int titleSize = 16;
constexpr int fontSize = 13;
constexpr int lineStep = 20;            // between lines of the titles
constexpr int rowHeight = 22;
constexpr int markSide = 9;
constexpr int arrowLength = 8;
constexpr int arrowHalf = 5;
constexpr int orRight = 300;            // right ends of the O.R., LOWER and UPPER columns
constexpr int lowerRight = 395;
constexpr int upperRight = 490;
constexpr int modelLineLength = 110;    // characters of a model line
constexpr const char* ink = "#000000";
constexpr const char* limitInk = "#1f3f7f";

std::string number(double value)
{
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    std::string s(text, result.ptr);
    // 12.50 -> 12.5, 12.00 -> 12
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

struct Svg {
    std::string text;

    void add(const std::string& s) { text += s; text += '\n'; }

    void textElement(const std::string& cls, double x, double y, const std::string& content,
                     const std::string& extra = "")
    {
        add("<text class=\"" + cls + "\" x=\"" + number(x) + "\" y=\"" + number(y) + "\"" + extra + ">" +
            xmlText(content) + "</text>");
    }

    void line(const std::string& cls, double x1, double y1, double x2, double y2, const std::string& extra)
    {
        add("<line class=\"" + cls + "\" x1=\"" + number(x1) + "\" y1=\"" + number(y1) + "\" x2=\"" +
            number(x2) + "\" y2=\"" + number(y2) + "\"" + extra + "/>");
    }
};

double axisX(const ForestAxis& axis, double value)
{
    return svgPlotLeft + axisFraction(axis, value) * (svgPlotRight - svgPlotLeft);
}

double figureX(const ForestAxis& axis, const ForestFigure& f)
{
    if (f.place == AxisPlace::below) return svgPlotLeft;
    if (f.place == AxisPlace::above) return svgPlotRight;
    return axisX(axis, f.value);
}

// A filled arrow standing on the end x of the axis and pointing away from it, so that a
// mark at the end leaves it in view.
void arrow(Svg& svg, double x, double y, bool right, const char* colour)
{
    double tip = right ? x + arrowLength : x - arrowLength;
    svg.add("<polygon class=\"arrow\" points=\"" + number(x) + "," + number(y - arrowHalf) + " " + number(tip) +
            "," + number(y) + " " + number(x) + "," + number(y + arrowHalf) + "\" fill=\"" + colour + "\"/>");
}

std::vector<std::string> wrapped(const std::string& text, std::size_t width)
{
    std::vector<std::string> lines;
    std::string current;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = text.find(' ', i);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(i, end - i);
        i = end + 1;
        if (word.empty()) continue;
        if (!current.empty() && current.size() + 1 + word.size() > width) {
            lines.push_back(current);
            current.clear();
        }
        current += (current.empty() ? "" : " ") + word;
    }
    if (!current.empty() || lines.empty()) lines.push_back(current);
    return lines;
}

// The entity of one of the five XML specials, or null for any other byte.
const char* xmlSpecial(unsigned char c)
{
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&apos;";
    default: return nullptr;
    }
}

// Text that is UTF-8 already (as braxel-import keeps a category's text, its control
// bytes written out), with the five XML specials escaped.
std::string utf8XmlText(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (const char* entity = xmlSpecial(c))
            out += entity;
        else if (c >= 0x20 && c != 0x7F)
            out += char(c);
    }
    return out;
}

std::string plotName;
int plotFits = 0;   // fits whose plot was written (or tried) in this run

}  // namespace

std::string xmlText(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (const char* entity = xmlSpecial(c)) {
            out += entity;
        } else if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            char code[16];
            auto r = std::to_chars(code, code + sizeof code, std::uint32_t(cp437ToUnicode(c)), 16);
            out += "&#x" + std::string(code, r.ptr) + ";";
        }
    }
    return out;
}

ForestSvgTitles forestSvgTitles()
{
    ForestSvgTitles t;
    t.title = state.title.empty() ? state.dataFileName : state.title;
    if (state.analysisMethod == methodConditional) {
        t.method = "CONDITIONAL LOGISTIC REGRESSION";
        if (state.matchedSetVariable > 0)
            t.method += ", MATCHED SETS BY " + state.variableNames[state.matchedSetVariable];
    } else {
        t.method = "UNCONDITIONAL LOGISTIC REGRESSION";
    }
    t.method += ", " + std::to_string(state.recordCount) + " RECORDS";
    t.model = "MODEL: " + termsLineText();
    while (!t.model.empty() && t.model.back() == ' ') t.model.pop_back();
    return t;
}

std::string forestSvgText(const ForestPlot& plot, const ForestSvgTitles& titles)
{
    ForestAxis axis = chooseForestAxis(forestAxisValues(plot), (svgPlotRight - svgPlotLeft) / svgCellPixels);
    std::vector<std::string> modelLines = wrapped(titles.model, modelLineLength);

    double y = margin + titleSize;
    double methodY = y + lineStep + 4;
    double modelY = methodY + lineStep;
    double headingY = modelY + lineStep * double(modelLines.size()) + 14;
    double rowsTop = headingY + 8;
    double axisY = rowsTop + rowHeight * plot.rowCount + 8;
    const bool diverging = anyDiverging(plot);
    double height = axisY + (diverging ? 82 : 62);

    Svg svg;
    svg.add("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
    svg.add("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" baseProfile=\"full\" width=\"" +
            number(svgWidth) + "\" height=\"" + number(height) + "\" viewBox=\"0 0 " + number(svgWidth) + " " +
            number(height) + "\">");
    svg.add("<title>" + xmlText("ODDS RATIOS: " + titles.title) + "</title>");
    svg.add("<desc>" + xmlText(titles.method + ". " + titles.model) + "</desc>");
    svg.add("<rect x=\"0\" y=\"0\" width=\"" + number(svgWidth) + "\" height=\"" + number(height) +
            "\" fill=\"#ffffff\"/>");
    svg.add("<g font-family=\"Helvetica, Arial, sans-serif\" font-size=\"" + number(fontSize) + "\" fill=\"" + ink +
            "\">");
    svg.textElement("title", margin, y, titles.title, " font-size=\"" + number(titleSize) + "\" font-weight=\"bold\"");
    svg.textElement("method", margin, methodY, titles.method);
    for (std::size_t i = 0; i < modelLines.size(); ++i)
        svg.textElement("model", margin, modelY + lineStep * double(i), modelLines[i]);

    const std::string bold = " font-weight=\"bold\"";
    const std::string end = " text-anchor=\"end\"";
    svg.textElement("heading", margin, headingY, "TERM", bold);
    svg.textElement("heading", orRight, headingY, "O.R.", bold + end);
    svg.textElement("heading", lowerRight, headingY, "LOWER", bold + end);
    svg.textElement("heading", upperRight, headingY, "UPPER", bold + end);

    // The line at 1 first, so that the rows are drawn over it.
    double oneX = axisX(axis, 1.0);
    svg.line("one", oneX, rowsTop - 4, oneX, axisY, " stroke=\"" + std::string(ink) +
             "\" stroke-width=\"1\" stroke-dasharray=\"4,3\"");

    for (int r = 1; r <= plot.rowCount; ++r) {
        const ForestRow& row = plot.rows[r];
        double centre = rowsTop + rowHeight * (r - 0.5);
        double baseline = centre + 4.5;
        svg.add("<g class=\"" + std::string(row.diverging ? "row diverging" : "row") + "\" id=\"row-" +
                std::to_string(r) + "\">");
        if (row.category.empty()) {
            svg.textElement("label", margin, baseline, row.label);
        } else {
            // The category's text beside the name, in its own span; it is UTF-8 already.
            svg.add("<text class=\"label\" x=\"" + number(margin) + "\" y=\"" + number(baseline) + "\">" +
                    xmlText(row.label) + " <tspan class=\"category\">" + utf8XmlText(row.category) + "</tspan></text>");
        }
        svg.textElement("or", orRight, baseline, row.oddsRatio.text, end);
        svg.textElement("lower", lowerRight, baseline, row.lower.text, end);
        svg.textElement("upper", upperRight, baseline, row.upper.text, end);
        if (row.lower.place != AxisPlace::none && row.upper.place != AxisPlace::none) {
            double lo = figureX(axis, row.lower), hi = figureX(axis, row.upper);
            svg.line("limits", lo, centre, hi, centre, " stroke=\"" + std::string(limitInk) + "\" stroke-width=\"1.5\"");
            if (row.lower.place == AxisPlace::below) arrow(svg, svgPlotLeft, centre, false, limitInk);
            if (row.upper.place == AxisPlace::above) arrow(svg, svgPlotRight, centre, true, limitInk);
        }
        switch (row.oddsRatio.place) {
        case AxisPlace::on: {
            double x = axisX(axis, row.oddsRatio.value);
            svg.add("<rect class=\"mark\" x=\"" + number(x - markSide / 2.0) + "\" y=\"" +
                    number(centre - markSide / 2.0) + "\" width=\"" + number(markSide) + "\" height=\"" +
                    number(markSide) + "\" fill=\"" + ink + "\"/>");
            break;
        }
        case AxisPlace::below: arrow(svg, svgPlotLeft, centre, false, ink); break;
        case AxisPlace::above: arrow(svg, svgPlotRight, centre, true, ink); break;
        case AxisPlace::none: break;
        }
        svg.add("</g>");
    }

    svg.line("axis", svgPlotLeft, axisY, svgPlotRight, axisY, " stroke=\"" + std::string(ink) + "\" stroke-width=\"1\"");
    for (int t = 0; t < axis.tickCount; ++t) {
        double x = axisX(axis, axis.ticks[t]);
        svg.line("tick", x, axisY, x, axisY + 5, " stroke=\"" + std::string(ink) + "\" stroke-width=\"1\"");
        svg.textElement("tick-label", x, axisY + 19, tickLabel(axis.ticks[t]), " text-anchor=\"middle\"");
    }
    svg.textElement("axis-title", (svgPlotLeft + svgPlotRight) / 2.0, axisY + 42,
                    "ODDS RATIO, " + std::to_string(plot.confidenceLevel) + "% CONFIDENCE LIMITS (LOG SCALE)",
                    " text-anchor=\"middle\" font-size=\"12\"");
    if (diverging) svg.textElement("legend", margin, axisY + 64, divergingLegend, " font-size=\"12\"");
    svg.add("</g>");
    svg.add("</svg>");
    return svg.text;
}

void setPlotFileName(const std::string& name)
{
    plotName = name;
    plotFits = 0;
}

std::string plotFileName() { return plotName; }

std::string numberedPlotFileName(const std::string& name, int fit)
{
    if (fit <= 1) return name;
    std::size_t slash = name.rfind('/');
    std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = name.rfind('.');
    std::string suffix = "-" + std::to_string(fit);
    // A leading dot names a file, it does not start an extension.
    if (dot == std::string::npos || dot <= start) return name + suffix;
    return name.substr(0, dot) + suffix + name.substr(dot);
}

void writePlotFile(const FitReport& report)
{
    if (plotName.empty()) return;
    ++plotFits;
    const ForestPlot& plot = report.plot;
    std::string name = numberedPlotFileName(plotName, plotFits);
    std::string svg = forestSvgText(plot, forestSvgTitles());
    int error = 0;
    if (writeFileAtomically(resolvePath(name), svg.data(), svg.size(), &error)) return;
    // The results are read or printed by now; the menu redraws the screen after the key.
    clearScreen();
    endLine();
    // A name the writer refuses to replace (a device, a planted link) is told with why.
    bool refused = error == fileErrorForeignLink || error == fileErrorNotRegular;
    tellAndWait("Cannot write the plot to " + name + (refused ? ": " + fileErrorText(error) : std::string()) + ".");
}
