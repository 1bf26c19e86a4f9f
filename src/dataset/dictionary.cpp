// The dictionary file: names, outcome and matched-set variables, category counts,
// title, nine rows of Real48 cutpoints and the coding schemes, 104 + 67 n bytes, the
// same in both builds.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "core/state.h"
#include "dataset/dataset.h"
#include "platform/keyrecord.h"

namespace {

constexpr int markerLength = 16;
constexpr int storedCutpointRows = 9;
constexpr std::size_t maxDictionaryBytes = dictionaryBytes(maxVariables);

void putText(std::vector<std::uint8_t>& out, const std::string& text, std::size_t width)
{
    std::size_t n = text.size() < width ? text.size() : width;
    out.push_back(std::uint8_t(n));
    for (std::size_t i = 0; i < width; ++i) out.push_back(i < n ? std::uint8_t(text[i]) : 0);
}

void putInt16(std::vector<std::uint8_t>& out, int value)
{
    out.push_back(std::uint8_t(value & 0xFF));
    out.push_back(std::uint8_t((value >> 8) & 0xFF));
}

std::string getText(const std::uint8_t* p, std::size_t width)
{
    std::size_t n = p[0] < width ? p[0] : width;
    return std::string(reinterpret_cast<const char*>(p + 1), n);
}

int getUInt16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
int getInt16(const std::uint8_t* p) { return std::int16_t(std::uint16_t(getUInt16(p))); }

// Written whole through a temporary file, so a failed save keeps the old dictionary.
// error gets the reason of a failure.
bool writeDictionaryFile(const std::string& path, const std::vector<std::uint8_t>& bytes, int& error)
{
    error = 0;
    if (writeFileAtomically(path, bytes.data(), bytes.size(), &error)) return true;
    stopIfOutOfMemory(error);
    return false;
}

// Reads at most one byte beyond the largest dictionary of this build.
bool readDictionaryFile(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        stopIfOutOfMemory(errno);
        return false;
    }
    bytes.resize(maxDictionaryBytes + 1);
    std::size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    bytes.resize(n);
    return !failed;
}

// A failure of the save, on a line of its own.
void tellSaveFailure(const std::string& message)
{
    endLine();
    writeText(message);
    clearToEndOfLine();
    beep();
    waitKey();
}

}  // namespace

bool encodeDictionary(std::vector<std::uint8_t>& out)
{
    int n = state.variableCount;
    out.clear();
    out.reserve(dictionaryBytes(n));
    for (int i = 0; i < markerLength; ++i) out.push_back(std::uint8_t(dictionaryMarker[i]));
    out.push_back(0x1A);
    putInt16(out, n);
    for (int v = 1; v <= n; ++v) putText(out, state.variableNames[v], maxNameLength);
    putInt16(out, state.matchedSetVariable);
    putInt16(out, state.outcomeVariable);
    for (int v = 1; v <= n; ++v) {
        // A missing code in force holds back a factor's top category; the file keeps
        // the factor as defined, since the code itself is not stored.
        int count = state.categoryCount[v];
        if (count > 0 && toDouble(state.missingValue[v]) != 0.0 && count < maxCategories) ++count;
        // A factor of 9 categories defined under a code has a tenth once the code is
        // removed; the file holds 9, so that the code's values join the top category.
        if (count > maxCategories) count = maxCategories;
        out.push_back(std::uint8_t(count));
        out.push_back(0);
    }
    putText(out, state.title, maxTitleLength);
    for (int k = 1; k <= storedCutpointRows; ++k)
        for (int v = 1; v <= n; ++v) {
            double c = toDouble(state.cutpoints[k][v]);
            if (!(std::fabs(c) <= real48Maximum)) return false;   // no Real48 form
            Real48Bytes b = encodeReal48(c);
            for (std::uint8_t x : b) out.push_back(x);
        }
    for (int v = 1; v <= n; ++v) {
        out.push_back(state.codingScheme[v]);
        out.push_back(0);
    }
    return true;
}

namespace {

// Why bytes that begin like a dictionary cannot be taken, or empty when they can. The
// same rules hold for a typed definition: the build's variable count, distinct names,
// an outcome other than the matched-set variable, indices and category counts that
// the tables hold.
std::string dictionaryRefusal(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() < 19) return "   This dictionary file is cut short before its variable count.";
    const std::uint8_t* p = bytes.data();
    const int n = getUInt16(p + 17);
    const std::string count = std::to_string(n);
    if (n > maxVariables)
        return "   This dictionary has " + count + " variables; " + programFileName + " holds " +
               std::to_string(maxVariables) + ".";
    if (n < minVariables)
        return "   This dictionary has " + count + " variables; braxel needs at least " +
               std::to_string(minVariables) + ".";
    if (bytes.size() < dictionaryBytes(n))
        return "   This dictionary of " + count + " variables is cut short (" + std::to_string(bytes.size()) +
               " of " + std::to_string(dictionaryBytes(n)) + " bytes).";
    const int matched = getInt16(p + 19 + 9 * n);
    const int outcome = getInt16(p + 21 + 9 * n);
    if (outcome < 0 || outcome > n)
        return "   This dictionary's outcome variable is number " + std::to_string(outcome) + " of " + count +
               " variables.";
    if (matched < 0 || matched > n)
        return "   This dictionary's matched-set variable is number " + std::to_string(matched) + " of " +
               count + " variables.";
    std::string names[maxVariables + 1];
    for (int v = 1; v <= n; ++v) names[v] = getText(p + 19 + 9 * (v - 1), maxNameLength);
    if (outcome != 0 && outcome == matched)
        return "   This dictionary uses " + names[outcome] + " as both outcome and matched-set variable.";
    for (int v = 1; v <= n; ++v) {
        int categories = p[23 + 9 * n + 2 * (v - 1)];
        if (categories > maxCategories)
            return "   This dictionary gives " + names[v] + " " + std::to_string(categories) +
                   " categories; a factor has at most " + std::to_string(maxCategories) + ".";
    }
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j)
            if (names[i] == names[j])
                return names[i].empty() ? std::string("   This dictionary has two variables without a name.")
                                        : "   This dictionary has two variables named " + names[i] + ".";
    return "";
}

}  // namespace

DictionaryVerdict decodeDictionary(const std::vector<std::uint8_t>& bytes, std::string& refusal)
{
    refusal.clear();
    if (bytes.size() < markerLength || std::memcmp(bytes.data(), dictionaryMarker, markerLength) != 0)
        return notADictionary;
    refusal = dictionaryRefusal(bytes);
    if (!refusal.empty()) return dictionaryRefused;
    const std::uint8_t* p = bytes.data();
    int n = getUInt16(p + 17);
    int matched = getInt16(p + 19 + 9 * n);
    int outcome = getInt16(p + 21 + 9 * n);

    state.variableCount = std::uint16_t(n);
    for (int v = 1; v <= n; ++v) state.variableNames[v] = getText(p + 19 + 9 * (v - 1), maxNameLength);
    state.matchedSetVariable = std::int16_t(matched);
    state.outcomeVariable = std::int16_t(outcome);
    for (int v = 1; v <= n; ++v) state.categoryCount[v] = p[23 + 9 * n + 2 * (v - 1)];
    state.title = getText(p + 23 + 11 * n, maxTitleLength);
    const std::uint8_t* cut = p + 104 + 11 * n;
    for (int k = 1; k <= storedCutpointRows; ++k)
        for (int v = 1; v <= n; ++v) {
            Real48Bytes b;
            std::memcpy(b.data(), cut, 6);
            state.cutpoints[k][v] = Cell(decodeReal48(b));
            cut += 6;
        }
    for (int v = 1; v <= n; ++v) state.codingScheme[v] = p[104 + 65 * n + 2 * (v - 1)];
    return dictionaryRead;
}

void saveDictionary()
{
    endLine();
    endLine();
    writeText("Enter name of file? ");
    state.dictionaryFileName.clear();
    editLine(state.dictionaryFileName, "", maxFileNameLength);
    state.dictionaryFileName = trimmedFileName(state.dictionaryFileName);
    if (state.dictionaryFileName.empty()) return;
    std::string path;
    bool exists = findFile(state.dictionaryFileName, path);
    noteFileFound(exists);
    if (exists) {
        writeText("   The file already exists. Overwrite? (Y/N) ");
        beep();
        if (chooseKey("YN") == 'N') return;
    }
    std::vector<std::uint8_t> bytes;
    // Checked before the file is touched, so an existing file stays as it was.
    if (!encodeDictionary(bytes)) {
        tellSaveFailure("   A cutpoint is too large for a dictionary file. Not saved. Press any key...");
        return;
    }
    int error = 0;
    if (writeDictionaryFile(path, bytes, error)) {
        noteDictionaryKept();
        return;
    }
    // A name the writer refuses to replace (a device, a planted link) is named with why.
    if (error == fileErrorForeignLink || error == fileErrorNotRegular)
        tellSaveFailure("   " + state.dictionaryFileName + ": " + fileErrorText(error) + ". Not saved. Press any key...");
    else
        tellSaveFailure("   The dictionary could not be written. Not saved. Press any key...");
}

bool loadDictionary()
{
    std::string path;
    for (;;) {
        endLine();
        writeText("Name of dictionary file? ([ENTER] if none) ");
        state.dictionaryFileName.clear();
        editLine(state.dictionaryFileName, "", 35);
        state.dictionaryFileName = trimmedFileName(state.dictionaryFileName);
        if (state.dictionaryFileName.empty()) return false;
        if (!findFile(state.dictionaryFileName, path)) {
            writeText("   File not found.");
            beep();
            continue;
        }
        endLine();
        // A file that is no dictionary, or one this build cannot take, is refused with
        // its reason and another name is asked for.
        std::vector<std::uint8_t> bytes;
        std::string refusal;
        if (!readDictionaryFile(path, bytes))
            refusal = "   The dictionary file could not be read.";
        else if (decodeDictionary(bytes, refusal) == notADictionary)
            refusal = "   That is not a dictionary file.";
        if (refusal.empty()) {
            readValuesFile(state.dictionaryFileName);
            return true;
        }
        writeText(refusal);
        beep();
    }
}
