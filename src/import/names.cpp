// Column headings to variable names, the all-nines missing-value codes, and the builds
// an import can be made for.
#include <cmath>
#include <set>

#include "core/state.h"
#include "import/import.h"

// Each byte outside A-Z, 0-9 and the underscore becomes one underscore, so a UTF-8 letter of two
// bytes gives two. "blood pressure" becomes BLOOD_PR.
std::string variableNameOf(const std::string& heading, int column)
{
    std::string name;
    // Blanks around a heading are not part of it.
    std::size_t first = heading.find_first_not_of(" \t");
    std::size_t last = heading.find_last_not_of(" \t");
    // A heading of blanks leaves first at npos, and the loop is then skipped.
    for (std::size_t i = first; first != std::string::npos && i <= last && name.size() < maxNameLength; ++i) {
        unsigned char c = static_cast<unsigned char>(heading[i]);
        if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
        bool kept = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        name += kept ? char(c) : '_';
    }
    // Also true for an empty name: a blank heading, or "---", in column 3 gives V3.
    if (name.find_first_not_of('_') == std::string::npos) name = "V" + std::to_string(column);
    return name;
}

// Works in two passes, since a tail must avoid plain names that come later too. The headings age,
// AGE, age2 give AGE, AGE3, AGE2.
std::vector<std::string> uniqueVariableNames(const std::vector<std::string>& headings)
{
    std::vector<std::string> base;
    std::set<std::string> taken;   // every plain name, so that a tail never takes one
    for (std::size_t i = 0; i < headings.size(); ++i) {
        base.push_back(variableNameOf(headings[i], int(i) + 1));
        taken.insert(base.back());
    }
    std::vector<std::string> names;
    std::set<std::string> given;
    for (const std::string& b : base) {
        std::string name = b;
        if (given.count(name)) {
            for (int tail = 2;; ++tail) {
                std::string digits = std::to_string(tail);
                // The name is shortened to make room for the digits: TREATMEN becomes TREATME2,
                // and with tail 10 TREATM10.
                std::string candidate = b.substr(0, maxNameLength - digits.size()) + digits;
                if (!taken.count(candidate) && !given.count(candidate)) {
                    name = candidate;
                    break;
                }
            }
        }
        given.insert(name);
        names.push_back(name);
    }
    return names;
}

// The code must be strictly larger: 8 gives 9, 9 gives 99, and 150 gives 999. The result 0 means
// that even 9999999 is not above the column's values.
double allNinesCodeAbove(double largest)
{
    for (double code = 9; code <= 9999999; code = code * 10 + 9)
        if (code > largest) return code;
    return 0;
}

// The match is exact, including case. The caller must handle nullptr for an unknown name.
const BuildLimits* buildNamed(const std::string& name)
{
    if (name == braxel87Limits.program) return &braxel87Limits;
    if (name == braxelSoftLimits.program) return &braxelSoftLimits;
    if (name == braxelLargeLimits.program) return &braxelLargeLimits;
    return nullptr;
}
