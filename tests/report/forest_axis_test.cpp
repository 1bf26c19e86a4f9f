// The axis rule of both forest plots, the names of the numbered plot files, the text of
// the SVG file and its atomic writing.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <limits>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"
#include "report/forest.h"

namespace {

struct AxisCase {
    const char* name;
    std::vector<double> values;
    int cells;
    double low, high;
    std::vector<double> ticks;
};

// Ends: the grid values (1, 2, 5 x 10^k) around the values and 1. Ticks: the richest
// series whose labels keep a blank between them; each case's cells worked out by hand
// as round((cells - 1) x log10(v / low) / log10(high / low)).
const AxisCase axisCases[] = {
    // 1 decade in 39 cells: 0.5 at 0, 1 at 11.7, 2 at 23.5, 5 at 39, all labelled.
    {"one decade", {0.513, 4.206}, 40, 0.5, 5.0, {0.5, 1, 2, 5}},
    {"nothing but 1", {}, 30, 0.5, 2.0, {0.5, 1, 2}},
    {"odds ratios of 1", {1.0, 1.0}, 30, 0.5, 2.0, {0.5, 1, 2}},
    // All above 1: the axis starts at 1; 2.0 is on the grid and stays an end-free tick.
    {"above 1 only", {2.0, 3.0}, 30, 1.0, 5.0, {1, 2, 5}},
    {"below 1 only", {0.3, 0.45}, 30, 0.2, 1.0, {0.2, 0.5, 1}},
    // 7.3 decades in 33 cells, 4.5 a decade: 1E-7 at 0 and 1E-6 at 5 would touch, so
    // every second power of ten: 1E-6 at 5, 1E-4 at 14, 0.01 at 23, 1 at 32.
    {"seven decades", {1.268e-7, 1.135}, 34, 1e-7, 2.0, {1e-6, 1e-4, 0.01, 1}},
    // 600 decades in 29 cells: powers 10^(100k) would be 4.8 cells apart for labels of 6
    // characters; 10^(200k) are 9.7 apart.
    {"the double's range", {1e-300, 1e300}, 30, 1e-300, 1e300, {1e-200, 1, 1e200}},
    // Values off the axis have no say: 0, negative, infinite, subnormal (a lower limit
    // of braxel87 may be one) or beyond 1E300.
    {"off the axis", {0.0, -1.0, std::numeric_limits<double>::infinity(), 0.7}, 30, 0.5, 1.0, {0.5, 1}},
    {"subnormal", {4.9e-324, 1e-305, 1e305, 2.0}, 30, 1.0, 2.0, {1, 2}},
};

TEST(ForestAxis, EndsAndTicks)
{
    for (const AxisCase& c : axisCases) {
        SCOPED_TRACE(c.name);
        ForestAxis a = chooseForestAxis(c.values, c.cells);
        EXPECT_DOUBLE_EQ(a.low, c.low);
        EXPECT_DOUBLE_EQ(a.high, c.high);
        ASSERT_EQ(a.tickCount, int(c.ticks.size()));
        for (int t = 0; t < a.tickCount; ++t) EXPECT_DOUBLE_EQ(a.ticks[t], c.ticks[std::size_t(t)]) << "tick " << t;
    }
}

TEST(ForestAxis, TickLabels)
{
    const std::pair<double, const char*> labels[] = {
        {1, "1"},         {0.5, "0.5"},  {0.001, "0.001"}, {0.005, "0.005"}, {2e-4, "2E-4"}, {20, "20"},
        {50000, "50000"}, {1e5, "1E5"},  {2e-7, "2E-7"},   {1e200, "1E200"}, {0.1, "0.1"},   {5e-300, "5E-300"},
    };
    for (const auto& [value, text] : labels) EXPECT_EQ(tickLabel(value), text) << value;
}

// A value's cell is on its side of the cell of 1, even where rounding would put it on
// that cell; 1 itself is kept off an end beyond which there are values.
TEST(ForestAxis, SideOfOne)
{
    ForestAxis close = chooseForestAxis({0.999, 1.001}, 21);   // 0.5 .. 2, 1 at cell 10
    EXPECT_EQ(oneCell(close), 10);
    EXPECT_EQ(valueCell(close, 0.999), 9);
    EXPECT_EQ(valueCell(close, 1.0), 10);
    EXPECT_EQ(valueCell(close, 1.001), 11);
    EXPECT_EQ(valueCell(close, 0.5), 0);
    EXPECT_EQ(valueCell(close, 2.0), 20);

    // 0.5 .. 1E30: 1 would fall on cell 0 (0.2 of a cell from the end).
    ForestAxis wide = chooseForestAxis({0.9, 1e30}, 21);
    EXPECT_EQ(oneCell(wide), 1);
    EXPECT_EQ(valueCell(wide, 0.9), 0);
    EXPECT_EQ(valueCell(wide, 2.0), 2);
    EXPECT_EQ(valueCell(wide, 1e30), 20);
    EXPECT_DOUBLE_EQ(axisFraction(wide, 0.5), 0.0);
    EXPECT_DOUBLE_EQ(axisFraction(wide, 1e30), 1.0);
}

// The plot of the first fit takes the name as given; that of fit n has "-n" before the
// extension of the last component of the name, or at its end where it has none (a dot
// in a folder's name, or a name that is all extension, is no extension).
TEST(ForestFile, NumberedNames)
{
    const struct {
        const char* name;
        int fit;
        const char* expected;
    } cases[] = {
        {"fit.svg", 1, "fit.svg"},        {"fit.svg", 2, "fit-2.svg"},   {"out/fit.SVG", 3, "out/fit-3.SVG"},
        {"plot", 2, "plot-2"},            {"a.b/plot", 2, "a.b/plot-2"}, {".svg", 2, ".svg-2"},
        {"fit.final.svg", 12, "fit.final-12.svg"},
    };
    for (const auto& c : cases) EXPECT_EQ(numberedPlotFileName(c.name, c.fit), c.expected) << c.name << " " << c.fit;
}

// Markup characters become entities; other bytes the Unicode of their code page 437
// glyph (0x82 e acute, 0x01 a smiling face), so any title gives well-formed XML.
TEST(ForestFile, XmlText)
{
    EXPECT_EQ(xmlText("A&B <C> \"q\" 'x'"), "A&amp;B &lt;C&gt; &quot;q&quot; &apos;x&apos;");
    EXPECT_EQ(xmlText("CAF\x82 \x01"), "CAF&#xe9; &#x263a;");
    EXPECT_EQ(xmlText(""), "");
}

class AtomicFile : public testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        char name[] = "/tmp/braxel-forest.XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override
    {
        std::vector<std::string> left = entries();
        for (const std::string& e : left) {
            std::string p = dir + "/" + e;
            if (rmdir(p.c_str()) != 0) unlink(p.c_str());
        }
        rmdir(dir.c_str());
    }
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        DIR* d = opendir(dir.c_str());
        while (struct dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        closedir(d);
        return names;
    }
    static std::string contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(AtomicFile, WritesAndReplacesWholeFilesLeavingNothingElse)
{
    std::string path = dir + "/plot.svg";
    ASSERT_TRUE(writeFileAtomically(path, std::string(5000, 'a')));
    EXPECT_EQ(contents(path), std::string(5000, 'a'));
    ASSERT_TRUE(writeFileAtomically(path, "short"));
    EXPECT_EQ(contents(path), "short");
    EXPECT_EQ(entries(), std::vector<std::string>{"plot.svg"});

    mode_t mask = umask(0);
    umask(mask);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST_F(AtomicFile, FailsWithoutLeavingATrace)
{
    EXPECT_FALSE(writeFileAtomically(dir + "/missing/plot.svg", "x"));
    EXPECT_FALSE(writeFileAtomically(dir + "/", "x"));
    // A folder in the way: rename refuses, the temporary file is removed.
    ASSERT_EQ(mkdir((dir + "/taken.svg").c_str(), 0755), 0);
    EXPECT_FALSE(writeFileAtomically(dir + "/taken.svg", "x"));
    EXPECT_EQ(entries(), std::vector<std::string>{"taken.svg"});
}

}  // namespace
