// The columns a run keeps (--drop, --keep), the order of a text column's codes (natural
// order, or the one --levels gives) and the case value of a text outcome.
#include <algorithm>
#include <cstdlib>

#include "core/state.h"
#include "import/run.h"

namespace importing {

namespace {

// The items of a comma-separated list, blanks around each removed.
std::vector<std::string> listItems(const std::string& list)
{
    // An empty list still gives one empty item, and so does a doubled or trailing comma ("a,,b"
    // gives "a", "" and "b"). Nothing is dropped here, so takeColumnOption can refuse the empty
    // ones.
    std::vector<std::string> items;
    std::size_t from = 0;
    for (;;) {
        std::size_t comma = list.find(',', from);
        // Without a further comma the length is npos minus from, which substr cuts at the end of
        // the text, so the last item needs no case of its own.
        items.push_back(trimmed(list.substr(from, comma - from)));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return items;
}

std::string joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

// The number a value starts with (a sign, digits, a decimal part); false when it does
// not start with a digit.
bool leadingNumber(const std::string& value, double& number)
{
    std::size_t i = 0;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) ++i;
    // A digit must come first, after a sign if there is one: "-5" passes, while "-", "+x" and ".5"
    // do not. number is left unset then.
    if (i >= value.size() || value[i] < '0' || value[i] > '9') return false;
    std::size_t end = i;
    while (end < value.size() && value[end] >= '0' && value[end] <= '9') ++end;
    // The point belongs to the number only with a digit after it: "2.5kg" gives 2.5, "3.x" gives
    // 3.
    if (end + 1 < value.size() && value[end] == '.' && value[end + 1] >= '0' && value[end + 1] <= '9') {
        ++end;
        while (end < value.size() && value[end] >= '0' && value[end] <= '9') ++end;
    }
    // strtod sees only the characters accepted above. On the whole value it would also read an
    // exponent or a hexadecimal form; this way "1e3" counts as 1.
    number = std::strtod(value.substr(0, end).c_str(), nullptr);
    return true;
}

}  // namespace

// The 1-based position in columns of the one that text names, 0 when none. The three passes go
// from strict to loose over all columns, so an exact heading further right wins over one further
// left that differs in case. Within a pass the leftmost column wins.
int findColumnIn(const std::vector<Column>& columns, const std::string& text)
{
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (trimmed(columns[c].heading) == text) return int(c) + 1;
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (sameWithoutCase(trimmed(columns[c].heading), text)) return int(c) + 1;
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (sameWithoutCase(columns[c].name, text)) return int(c) + 1;
    return 0;
}

// Sorts by leading number when every value has one, else by bytes; natural tells which. "10", "9",
// "10-14" become "9", "10", "10-14", where byte order would put "9" last. An empty list comes back
// with natural false.
std::vector<std::string> naturalOrder(std::vector<std::string> values, bool& natural)
{
    std::sort(values.begin(), values.end());
    natural = !values.empty();
    std::vector<std::pair<double, std::string>> numbered;
    for (const std::string& v : values) {
        double x;
        if (!leadingNumber(v, x)) {
            // One value without a number is enough to give up; values is still in the byte order
            // of the first sort.
            natural = false;
            return values;
        }
        numbered.emplace_back(x, v);
    }
    // Equal leading numbers ("10" and "10-14") keep byte order between them.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = numbered[i].second;
    return values;
}

bool isColumnOption(const std::string& option)
{
    return option == "--levels" || option == "--drop" || option == "--keep";
}

// Stores one option in run.options, or returns false with the exit status in status, which is
// otherwise left alone. Only the form is checked here; whether the columns exist is for
// checkChosenColumns, once the heading is read.
bool takeColumnOption(Run& run, const std::string& option, const std::string& value, int& status)
{
    Options& o = run.options;
    if (option == "--levels") {
        // The first '=' splits the text, so a level may itself hold one but the column's name may
        // not.
        std::size_t equals = value.find('=');
        if (equals == std::string::npos || trimmed(value.substr(0, equals)).empty()) {
            status = usageError(run, "--levels takes COL=A,B,C (the first value is the reference), not '" + value + "'");
            return false;
        }
        std::vector<std::string> items = listItems(value.substr(equals + 1));
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].empty()) {
                status = usageError(run, "--levels " + value + ": an empty value in the list");
                return false;
            }
            // Only the items before this one are searched, so the second of two equal values is
            // the one reported.
            if (std::find(items.begin(), items.begin() + long(i), items[i]) != items.begin() + long(i)) {
                status = usageError(run, "--levels " + value + ": " + items[i] + " is given twice");
                return false;
            }
        }
        o.levels.emplace_back(trimmed(value.substr(0, equals)), items);
        return true;
    }
    // Whatever is not --drop lands in keep, so isColumnOption must have accepted the option first.
    // Repeated options add to the same list.
    std::vector<std::string>& into = option == "--drop" ? o.drop : o.keep;
    for (const std::string& item : listItems(value)) {
        if (item.empty()) {
            status = usageError(run, option + " " + value + ": an empty column name in the list");
            return false;
        }
        into.push_back(item);
    }
    // Tested after the items are added, so the clash is found whichever of the two came first.
    if (!o.drop.empty() && !o.keep.empty()) {
        status = usageError(run, "give --drop or --keep, not both");
        return false;
    }
    return true;
}

// Fills run.columns from all and finds the outcome, set and --levels columns among those kept. It
// reports nothing: names not found are skipped or leave a 0, which checkChosenColumns turns into
// messages.
void chooseColumns(Run& run, const std::vector<Column>& all)
{
    const Options& o = run.options;
    // With --keep every column starts out and the named ones come in; otherwise every column
    // starts in and the dropped ones go out.
    std::vector<bool> kept(all.size(), o.keep.empty());
    for (const std::string& text : o.keep.empty() ? o.drop : o.keep)
        if (int c = findColumnIn(all, text)) kept[std::size_t(c) - 1] = !o.keep.empty();
    run.columns.clear();
    for (std::size_t c = 0; c < all.size(); ++c)
        if (kept[c]) run.columns.push_back(all[c]);

    if (!o.outcome.empty()) {
        // COL=VALUE, unless the whole text names a column.
        std::size_t equals = o.outcome.find('=');
        run.outcomeColumnText = o.outcome;
        if (equals != std::string::npos && findColumnIn(all, o.outcome) == 0) {
            run.outcomeColumnText = trimmed(o.outcome.substr(0, equals));
            run.caseValue = trimmed(o.outcome.substr(equals + 1));
            run.haveCaseValue = true;
        }
        // findColumn searches run.columns, so this position counts kept columns only and has to be
        // taken after they are filled in.
        run.outcomeColumn = findColumn(run, run.outcomeColumnText);
    }
    if (!o.sets.empty()) run.setColumn = findColumn(run, o.sets);
    for (const auto& [text, values] : o.levels)
        if (int c = findColumn(run, text))
            if (run.columns[std::size_t(c) - 1].givenLevels == nullptr) run.columns[std::size_t(c) - 1].givenLevels = &values;
}

// Reports what chooseColumns passed over, so it must run after it and with the same all. Returns
// 0, or the exit status after the first message.
int checkChosenColumns(Run& run, const std::vector<Column>& all)
{
    const Options& o = run.options;
    // With neither option given this says --drop, but it is not shown then: the list is empty and
    // no column is left out.
    const char* choosing = o.keep.empty() ? "--drop" : "--keep";
    for (const std::string& text : o.keep.empty() ? o.drop : o.keep)
        if (findColumnIn(all, text) == 0)
            return failAt(run, run.headingLine, 0, std::string(choosing) + ": no column is named " + text);
    // A column another option names must be one that is kept.
    auto named = [&](const std::string& option, const std::string& text) {
        // Three outcomes: kept, in the file but left out, or not in the file at all. The last two
        // get different messages.
        if (findColumn(run, text) != 0) return 0;
        if (findColumnIn(all, text) != 0)
            return failAt(run, run.headingLine, 0, option + " names " + text + ", which " + choosing + " leaves out");
        return failAt(run, run.headingLine, 0, (option == "--levels" ? "--levels: " : "") + std::string("no column is named ") + text);
    };
    if (!o.outcome.empty()) {
        if (run.haveCaseValue && run.caseValue.empty())
            return usageError(run, "--outcome " + o.outcome + ": no case value after '='");
        if (int s = named("--outcome", run.outcomeColumnText)) return s;
    }
    if (!o.sets.empty())
        if (int s = named("--sets", o.sets)) return s;
    for (const auto& [text, values] : o.levels) {
        if (int s = named("--levels", text)) return s;
        // named has returned 0, so the column is among those kept and c is at least 1.
        int c = findColumn(run, text);
        const Column& col = run.columns[std::size_t(c) - 1];
        if (c == run.outcomeColumn || c == run.setColumn)
            return usageError(run, "--levels " + text + ": the outcome and the matched sets take no levels");
        // chooseColumns gave the column the first list that names it. A different address means
        // this entry is a later one for the same column, even if one used the heading and the
        // other the short name.
        if (col.givenLevels != &values) return usageError(run, "--levels names " + col.name + " twice");
        if (values.size() > std::size_t(maxCategories))
            return usageError(run, "--levels " + text + ": " + std::to_string(values.size()) +
                                       " values are more than the " + std::to_string(maxCategories) +
                                       " categories of a factor");
    }
    return 0;
}

// The codes of a text column: the order of --levels, checked against the values met,
// or the natural order. 0, or the exit status after a message.
int orderLevels(Run& run, int c)
{
    Column& col = run.columns[std::size_t(c) - 1];
    std::vector<std::string> met;
    // texts holds each distinct value with the line it was first met on, without missing values,
    // which scanValue leaves out. finishColumn has already refused a column with too many values,
    // so the set is complete.
    for (const auto& entry : col.texts) met.push_back(entry.first);
    if (col.givenLevels == nullptr) {
        bool natural;
        col.levels = naturalOrder(met, natural);
        col.order = natural ? LevelOrder::natural : LevelOrder::text;
        return 0;
    }
    const std::vector<std::string>& given = *col.givenLevels;
    for (const auto& [value, line] : col.texts)
        if (std::find(given.begin(), given.end(), value) == given.end())
            return failAt(run, line, col.field + 1,
                          "the value " + value + " is not in the --levels of " + col.name + " (" + joined(given) + ")");
    for (const std::string& value : given)
        if (col.texts.count(value) == 0) {
            // A missing marker never reaches texts, so a level equal to one always ends up here;
            // the message then says why no record counts for it.
            bool marker = std::find(run.options.missingMarkers.begin(), run.options.missingMarkers.end(), value) !=
                          run.options.missingMarkers.end();
            return failAt(run, run.headingLine, col.field + 1,
                          "--levels gives " + value + ", which " +
                              (marker ? "marks a missing value" : "no record of " + col.name + " holds") +
                              "; a category without records cannot be fitted");
        }
    // Given and met values are now the same set. codedValue takes a value's position here plus one
    // as its code, so --levels DOSE=low,mid,high codes low 1, mid 2 and high 3.
    col.levels = given;
    col.order = LevelOrder::given;
    return 0;
}

// --levels for a column that holds numbers only.
int refuseNumericLevels(Run& run, int c)
{
    // Whether a column holds text is known only after the last record, so finishColumn makes this
    // check and checkChosenColumns cannot.
    const Column& col = run.columns[std::size_t(c) - 1];
    return failAt(run, run.headingLine, col.field + 1,
                  "--levels names " + col.name + ", whose values are all numbers; only text values take levels");
}

}  // namespace importing
