// Datasets: the dataset dialogue, the data file reader, validation, matched-set
// ordering and the dictionary file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/config.h"

// The dialogue of the start-up: banner, data file (an empty name ends the program),
// then defineDataset.
void runDatasetDialogue();
// The banner and the data file prompt, asked until an existing file that can hold data
// is named (name as typed, path as found); false when the name is left empty.
bool askDataFile(std::string& name, std::string& path);
// The variables of the data file named, from a dictionary file or typed, then the
// outcome and the title; the dictionary as defined is kept for unsavedDatasetWork.
void defineDataset(const std::string& name, const std::string& path);
// What releasing the dataset would lose, in words for the question ("dictionary
// changes, missing values"); empty when the dictionary as last loaded or saved holds it all.
std::string unsavedDatasetWork();
// Takes the dictionary of the current state as the one saved.
void noteDictionaryKept();
// What a first look at a data file finds: numbers first; a first line of names over
// numbers; no number at all; a dictionary file; or nothing read (the loader reports it).
enum DataFileKind { dataFileNumbers, dataFileHeaderLine, dataFileNoNumbers, dataFileIsDictionary, dataFileUnread };
DataFileKind inspectDataFile(const std::string& path);
// The matched-set prompt; false when the user leaves it with Enter alone.
bool askMatchedSetVariable();
void askOutcomeAndTitle();
// The data file as the dialogue accepted it: acceptDataFile keeps the path that
// dataFileName was looked up as, and dataFilePath gives it to the reading (a fresh
// lookup when dataFileName has been set some other way).
void acceptDataFile(const std::string& path);
std::string dataFilePath();
void loadRecords();

void validateOutcomes();
// What keeps a variable from identifying matched sets: a value of an active record
// that is negative or not whole, or one too large for every set number to stay apart
// in a Cell (two ids then merge into one set). record is the first such record.
enum MatchedSetProblem { matchedSetUsable, matchedSetNotWhole, matchedSetTooLarge };
struct MatchedSetCheck {
    MatchedSetProblem problem;
    int record;
};
MatchedSetCheck checkMatchedSetValues(int variable);
void sortBySet();
void orderWithinSets();
void countSets();
// The preparation of the active records for the conditional method: sorted by set,
// ordered within each set, the sets counted.
void prepareMatchedSets();
// The same, unless the last preparation was of these records (the same rows, count, set
// and outcome variables) and none has been loaded or moved since (state.recordMoves):
// the fit after a change of method.
void prepareMatchedSetsUnlessPrepared();

void saveDictionary();
bool loadDictionary();
// The values file of a dictionary named dictionaryName (NAME.DIC: NAME.VAL), and its
// reading after the dictionary was loaded: the category texts kept, the missing codes
// declared and said on the screen; a file that is not this dictionary's is named and
// left unused.
std::string valuesFileName(const std::string& dictionaryName);
void readValuesFile(const std::string& dictionaryName);

// A stop on bad data: writes message (lines separated by '\n'; empty when the caller
// has already written it), each line blanking the rest of its row and ended, beeps,
// closes an open report stream and ends the program with status 1, leaving the
// screen's text on standard error.
[[noreturn]] void stopOnDataError(const std::string& message);

// The data file is read as a stream of characters through a read buffer of
// dataBufferBytes (core/config.h); a DOS end-of-file mark ends it.
constexpr int endOfFileMark = 26;

// Byte classes of the format: part of a value, skipped before a value (blank, CR, LF),
// the comma, and the end-of-file mark.
enum DataByteClass : unsigned char { partOfValue, skipped, comma, fileMark };
struct DataByteClasses {
    DataByteClass of[256];
    constexpr DataByteClasses() : of()
    {
        for (int c = 0; c < 256; ++c) of[c] = partOfValue;
        of[' '] = skipped;
        of['\r'] = skipped;
        of['\n'] = skipped;
        of[','] = comma;
        of[endOfFileMark] = fileMark;
    }
};
inline constexpr DataByteClasses dataByteClasses;

struct DataStream {
    std::FILE* file;
    unsigned char buffer[dataBufferBytes];
    char carry[maxTokenLength + 1];   // a value cut by a refill of the buffer
    std::size_t length;      // bytes in the buffer
    std::size_t position;    // next byte to hand out
    bool ended;              // end of file or the end-of-file mark met
    bool failed;             // a read error ended the data
};

// Opens the file (resolved case-insensitively); false when it cannot be opened.
bool openDataStream(DataStream& stream, const std::string& name);
void closeDataStream(DataStream& stream);
// The size of the file at path (already resolved) in bytes; -1 when it cannot be opened.
std::int64_t dataFileBytes(const std::string& path);
// The next value of the stream, length characters at text (in the read buffer, valid up
// to the next call); false at the end of the data. A value cut by a refill of the buffer
// is gathered in the carry area, where one longer than maxTokenLength keeps
// maxTokenLength + 1 characters, so that it is refused as a number either way.
bool readToken(DataStream& stream, const char*& text, std::size_t& length);

// What a token converts to.
enum ValueStatus { valueNumber, valueNotNumber, valueOutOfRange };
// Completes ".5" and "7." with zeros, checks the number syntax and converts; a number
// beyond the largest finite Cell is valueOutOfRange.
ValueStatus convertDataValue(const char* text, std::size_t length, double& value);
ValueStatus convertDataValue(const std::string& token, double& value);
// The same with the range of another build (maximum: its largest finite Cell), for the
// tools that prepare data for it.
ValueStatus convertDataValue(const char* text, std::size_t length, double& value, double maximum);
// The next value of the stream and what it converts to; false at the end of the data.
bool readValue(DataStream& stream, double& value, ValueStatus& status);

// Powers of ten that are exact doubles, 10^0 .. 10^22.
inline constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The usual numeral of a data file, read where it lies in bytes at..end-1 by the exact
// arithmetic of convertDataValue: an optional minus sign, digits, optionally a point and
// digits, 15 digits at most. Returns the position after its last digit with value set,
// or 0 when the bytes there are no such numeral; the caller still checks that a
// separator or the end of its bytes follows.
inline std::size_t scanPlainNumeral(const unsigned char* bytes, std::size_t at, std::size_t end, double& value)
{
    const bool negative = at < end && bytes[at] == '-';
    std::size_t c = at + (negative ? 1 : 0);
    std::uint64_t m = 0;
    std::size_t first = c;
    while (c < end && bytes[c] >= '0' && bytes[c] <= '9') m = m * 10 + std::uint64_t(bytes[c++] - '0');
    const std::size_t whole = c - first;
    std::size_t fraction = 0;
    if (c < end && bytes[c] == '.') {
        first = ++c;
        while (c < end && bytes[c] >= '0' && bytes[c] <= '9') m = m * 10 + std::uint64_t(bytes[c++] - '0');
        fraction = c - first;
    }
    if (whole == 0 || whole + fraction > 15) return 0;
    double x = double(m);
    if (fraction > 0) x /= exactPowersOfTen[fraction];
    value = negative ? -x : x;
    return c;
}

// Reading in parts, on several threads: the file cut into chunks, each chunk into parts
// that begin after a separator, the values of every part counted and then converted
// into the rows they belong to (on one thread, and on two in the classic programs, each
// chunk converted in one pass). Files of at least fromBytes bytes are read so,
// chunkBytes at a time; fromBytes 0 takes every file this way. threads: as many as
// workerThreads() for 0, else the number given.
struct PartedLoading {
    std::int64_t fromBytes;
    std::size_t chunkBytes;
    int threads;
};
extern PartedLoading partedLoading;
// Reads the data file at path, of the given size in bytes, in parts into rows 1, 2, ...
// (set aside in braxel-large as they are needed); records becomes the number of complete
// records, each chunk's count shown by showRecordCount. False, with rows partly written,
// when the file holds anything the serial reader must report as it always has (an
// empty value or one that is not a number or beyond the range, the end-of-file mark, a
// read error, more records than the capacity, rows the memory does not give): the
// caller then reads it again serially.
bool loadInParts(const std::string& path, std::int64_t bytes, int& records);
// Writes the count of complete records at the loader's counter (nothing for 0).
void showRecordCount(int records);
// Rows for the file's records: in braxel-large, before record r is stored, enough rows
// for a file of the given size (at least r, at most the capacity), more as it grows;
// fewer where the memory does not give that many. False when not even r rows can be had.
bool reserveRowsFor(int r, std::int64_t bytes);

// The quicksort of orderWithinSets on the outcome, records left..right (1-based),
// exchanging row contents through work (one row of variableCount + 1 cells).
void quicksortDescending(int left, int right, Cell* work);

// The dictionary file of the current state, byte for byte (104 + 67 n bytes).
// encodeDictionary is false when a cutpoint has no Real48 form.
constexpr char dictionaryMarker[] = "Dictionary file.";
constexpr std::size_t dictionaryBytes(int n) { return 104 + 67 * std::size_t(n); }
bool encodeDictionary(std::vector<std::uint8_t>& bytes);
// Reads a dictionary from bytes into the state. Bytes without the marker are not a
// dictionary; a dictionary this build cannot take (variable count, length, indices,
// category counts, duplicate names, the outcome as matched-set variable) is refused
// with the reason in refusal. Either way the state is left untouched.
enum DictionaryVerdict { dictionaryRead, dictionaryRefused, notADictionary };
DictionaryVerdict decodeDictionary(const std::vector<std::uint8_t>& bytes, std::string& refusal);
