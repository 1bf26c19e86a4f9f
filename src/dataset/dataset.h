// Datasets: the dataset dialogue, the data file reader, validation, matched-set
// ordering and the dictionary file.
#pragma once

#include <string>

void runDatasetDialogue();
void askMatchedSetVariable();
void askOutcomeAndTitle();
bool fileExists(const std::string& name);
void loadRecords();

void validateOutcomes();
void validateMatchedSets();
void sortBySet();
void orderWithinSets();
void countSets();

void saveDictionary();
bool loadDictionary();

// A stop on bad data: the message (already on the screen), a beep, status 1.
[[noreturn]] void stopOnDataError(const std::string& message);
