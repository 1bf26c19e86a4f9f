// The single-key choice takes only the keys offered, in either case, and echoes the key
// as typed in the field colour without ending the line; the lookup of a variable finds
// among the first count variables the first name equal to the one asked for (that cut to
// 8 characters, its case kept), or gives 0.
#include <gtest/gtest.h>

#include "support/keys.h"

namespace {

TEST(ChooseKey, IgnoresOtherKeysAndEchoesTheKeyAsTyped)
{
    resetConsoleForTest();
    gotoXY(1, 6);
    typeKeys("xq");
    queueKey(keyF10);
    typeKeys("y");
    EXPECT_EQ(chooseKey("YN"), 'Y');
    EXPECT_EQ(rowText(6), "y");
    EXPECT_EQ(screen.cell[6][1].attr, attrField);
    EXPECT_EQ(screen.attribute, attrNormal);
    EXPECT_EQ(whereX(), 2);   // no line end
    typeKeys("N");
    EXPECT_EQ(chooseKey("YN"), 'N');
    EXPECT_EQ(rowText(6), "yN");
}

struct LookupCase {
    const char* name;
    std::vector<std::string> names;
    std::string wanted;
    int count;
    int expected;
};

class FindVariableTable : public testing::TestWithParam<LookupCase> {};

TEST_P(FindVariableTable, FindsTheFirstExactMatch)
{
    const LookupCase& c = GetParam();
    for (int v = 1; v <= maxVariables; ++v) state.variableNames[v].clear();
    for (std::size_t i = 0; i < c.names.size(); ++i) state.variableNames[i + 1] = c.names[i];
    EXPECT_EQ(findVariable(c.wanted, c.count), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Names, FindVariableTable,
    testing::Values(
        LookupCase{"exact length", {"AGE2", "AGE"}, "AGE", 2, 2},
        LookupCase{"first of equals", {"X", "AGE", "AGE"}, "AGE", 3, 2},
        LookupCase{"case matters", {"AGE"}, "age", 1, 0},
        LookupCase{"cut to 8 characters", {"LONGNAME"}, "LONGNAMES", 1, 1},
        LookupCase{"beyond the count", {"A", "B", "C"}, "C", 2, 0},
        LookupCase{"empty name finds an empty entry", {"A", "", "C"}, "", 3, 2},
        LookupCase{"empty name and no empty entry", {"A", "B"}, "", 2, 0}),
    [](const testing::TestParamInfo<LookupCase>& info) { return "case" + std::to_string(info.index); });

}  // namespace
