// What a dataset holds that no file keeps: a dictionary changed since it was loaded,
// typed or saved (dummy variables, the matched-set variable), missing codes and a case
// selection, which no dictionary file stores.
#include <cstdint>
#include <vector>

#include "core/state.h"
#include "dataset/dataset.h"

namespace {

std::vector<std::uint8_t> keptDictionary;   // the dictionary as last loaded, typed or saved
bool dictionaryKept = false;

void addWork(std::string& list, const char* what)
{
    if (!list.empty()) list += ", ";
    list += what;
}

}  // namespace

void noteDictionaryKept()
{
    dictionaryKept = encodeDictionary(keptDictionary);
}

std::string unsavedDatasetWork()
{
    std::string list;
    std::vector<std::uint8_t> now;
    if (!dictionaryKept || !encodeDictionary(now) || now != keptDictionary) addWork(list, "dictionary changes");
    for (int v = 1; v <= state.variableCount; ++v)
        if (toDouble(state.missingValue[v]) != 0.0) {
            addWork(list, "missing values");
            break;
        }
    if (state.restrictionVariable != 0) addWork(list, "a case selection");
    return list;
}
