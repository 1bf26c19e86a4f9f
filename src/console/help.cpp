// The help screens: one short text for each place where the program waits for keys,
// shown over the screen by F1 (or ? where the field does not take it); a key puts the
// screen back as it was and the place goes on waiting.
#include "console/console.h"

namespace {

// While this is helpNone, helpPlaceOr gives each caller's own fallback; once setHelpPlace stores a
// place, that place wins over the fallbacks until it is changed back.
HelpPlace currentPlace = helpNone;

struct HelpText {
    HelpPlace place;
    const char* title;
    const char* lines[16];   // ends at the first null
    const char* back;        // how to go back, the last line
};

// Shared by the places whose field is edited by editLine, so it has to change together with the
// keys handled there. The model line has its own wording because Esc leaves that line instead of
// emptying it.
const char fieldKeys[] = "Keys: Left Right Home End move, Backspace Del erase, Ins inserts, Esc empties.";

// The first entry with a given place is the one found, and a place without an entry makes
// showHelpScreen return without drawing.
const HelpText helpTexts[] = {
    {helpMainMenu, "MAIN MENU",
     {"Type the number of a choice and press Enter.",
      "  1  fit a new model            2  add terms to the model and test them",
      "  3  automatic mode: one model for each marked variable",
      "  4  covariance matrix of the last fit",
      "  5  program parameters: iterations, criteria, destination, confidence, method",
      "  6  dummy variables            7  missing values      8  select cases",
      "  9  show the dictionary       10  save the dictionary to a file",
      " 11  descriptive statistics    12  another dataset",
      " 13  a shell for a while (Y, come back with exit) or the end of braxel (N)",
      "",
      fieldKeys,
      nullptr},
     "Press any key to go back to the menu."},
    {helpModelLine, "MODEL LINE",
     {"Type the names of the terms, separated by blanks, and press Enter.",
      "  AGE          a main effect; a factor with dummy variables adds one",
      "               parameter for each of its categories but the baseline",
      "  AGE*SMOKE    the interaction of two variables",
      "With choice 2 the terms are added to the last model, and the report tests",
      "the terms just added.",
      "",
      "Keys: Left, Right, Home, End, Backspace, Del and Ins edit the line; Up and",
      "Down recall the lines typed before; Enter ends it, Esc leaves for the menu.",
      nullptr},
     "Press any key to go back to the model line."},
    {helpParameters, "PROGRAM PARAMETERS",
     {"Press the number of the parameter to change; its prompt shows the value",
      "now in use, and Enter keeps it.",
      "  1  maximum iterations of a fit        2  convergence criterion",
      "  3  inversion tolerance                4  output destination",
      "  5  confidence level of the limits     6  method: unconditional or conditional",
      "  7  one missing value code for every variable",
      "  8  back to the main menu",
      nullptr},
     "Press any key to go back to the parameters."},
    {helpMoreBox, "MORE",
     {"The report fills more than one screen: the MORE box at the top right waits",
      "for you to read this page.",
      "Press a key to see the next page; the last page ends the report.",
      nullptr},
     "Press any key to go back to the page."},
    {helpNumberField, "NUMBER",
     {"Type a number in the yellow field and press Enter; the value shown is the",
      "one in use. A number that is refused shows a message in the field's place,",
      "with the bounds where the field has them: press a key and mend it.",
      "",
      fieldKeys,
      nullptr},
     "Press any key to go back to the field."},
    {helpTextField, "TEXT",
     {"Type the text in the yellow field and press Enter. Letters become upper case;",
      "file names are found whatever their case.",
      "",
      fieldKeys,
      nullptr},
     "Press any key to go back to the field."},
    {helpKeyChoice, "CHOICE",
     {"Press one of the keys the question offers; other keys are ignored.",
      nullptr},
     "Press any key to go back to the question."},
};

const HelpText* findHelp(HelpPlace place)
{
    for (const HelpText& h : helpTexts)
        if (h.place == place) return &h;
    return nullptr;
}

}  // namespace

// Hands back the place that was set before, so a caller can put it back when its own prompt ends
// and nested prompts keep their help.
HelpPlace setHelpPlace(HelpPlace place)
{
    HelpPlace previous = currentPlace;
    currentPlace = place;
    return previous;
}

HelpPlace helpPlaceOr(HelpPlace fallback) { return currentPlace != helpNone ? currentPlace : fallback; }

// F1 is a help key everywhere, but ? only where the field could not accept it. An empty list means
// that editLine takes every printable character, so there ? has to stay typeable; with
// "-1234567890" it opens the help.
bool isHelpKey(int key, const std::string& taken)
{
    if (key == keyF1) return true;
    return key == '?' && !taken.empty() && taken.find('?') == std::string::npos;
}

void showHelpScreen(HelpPlace place, const std::string& keys)
{
    const HelpText* h = findHelp(place);
    if (h == nullptr) return;
    // The copy has to be taken before drawTitleBox, which clears the screen.
    VirtualScreen saved = screen;
    setTextAttribute(attrNormal);
    drawTitleBox();
    writeCentered(std::string("HELP: ") + h->title, 5, attrField);
    gotoXY(1, 7);
    for (const char* const* line = h->lines; *line != nullptr; ++line) writeLine(*line);
    // The keys are listed with a blank before each: "YN" gives "The keys here: Y N".
    if (!keys.empty()) {
        std::string offered = "The keys here:";
        for (char k : keys) offered += std::string(" ") + k;
        writeLine(offered);
    }
    endLine();
    writeLine("F1 shows the help of the place you are at.");
    // Written without a line end, so that a text reaching the bottom row does not scroll the title
    // away.
    writeText(h->back);
    waitKey();
    screen = saved;
    refreshTerminal();
}
