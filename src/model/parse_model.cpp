// The model line parser: names separated by blanks, two names joined by an asterisk
// form an interaction. The asterisk must follow its first name directly (A*B and A* B
// are interactions, A *B is refused), and a term holds at most one asterisk.
#include <string>

#include "console/console.h"
#include "core/state.h"
#include "model/model.h"

namespace {

constexpr int maxMessageLength = 80;

bool refuse(const std::string& message)
{
    endLine();
    writeText(message.substr(0, maxMessageLength));
    endLine();
    return false;
}

bool notInDataList(const std::string& token)
{
    return refuse("VARIABLE " + token + " NOT IN DATA LIST");
}

}  // namespace

bool parseModel(const std::string& line)
{
    const std::string text = line + ' ';
    std::string token;
    int terms = state.termCount;
    bool afterAsterisk = false;

    // Starts term terms + 1 with first variable v; the term tables hold maxTerms.
    auto startTerm = [&](int v) {
        if (terms >= maxTerms)
            return refuse("NUMBER OF TERMS IS GT " + std::to_string(maxTerms));
        ++terms;
        state.termFirstVariable[terms] = std::uint8_t(v);
        state.termSecondVariable[terms] = 0;
        return true;
    };

    for (char c : text) {
        if (c == ' ') {
            if (token.empty()) continue;
            int v = findVariable(token, state.variableCount);
            if (v == 0) return notInDataList(token);
            if (afterAsterisk) {
                state.termSecondVariable[terms] = std::uint8_t(v);
                afterAsterisk = false;
            } else if (!startTerm(v)) {
                return false;
            }
            token.clear();
        } else if (c == '*') {
            if (token.empty() || afterAsterisk) return refuse("ILLEGAL MODEL DEFINITION. ");
            int v = findVariable(token, state.variableCount);
            if (v == 0) return notInDataList(token);
            if (!startTerm(v)) return false;
            token.clear();
            afterAsterisk = true;
        } else if (int(token.size()) < maxModelToken) {
            token += c;
        }
    }
    state.termCount = std::uint16_t(terms);
    return true;
}
