// Provisional dataset procedures until the dataset subsystem is built.
#include "dataset/dataset.h"
#include "platform/platform.h"

// Gives callers procedures that leave the state untouched; only the file test and the data-error
// stop reach the platform layer, and loading a dictionary always answers false.
void runDatasetDialogue() {}
void askMatchedSetVariable() {}
void askOutcomeAndTitle() {}
bool fileExists(const std::string& name) { return isRegularFile(name); }
void loadRecords() {}
void validateOutcomes() {}
void validateMatchedSets() {}
void sortBySet() {}
void orderWithinSets() {}
void countSets() {}
void saveDictionary() {}
bool loadDictionary() { return false; }
void stopOnDataError(const std::string&) { endProgram(1, true); }
