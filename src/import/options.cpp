// The command line of braxel-import.
#include "core/state.h"
#include "import/run.h"

#ifndef BRAXEL_VERSION
// Used only when the build does not define the macro. A definition from outside must also be a
// quoted string, because versionText joins it to the literals on either side of it.
#define BRAXEL_VERSION "0.0.0"
#endif

namespace importing {

const char versionText[] = "braxel-import " BRAXEL_VERSION "\n";

// importFile prints this with fputs and not as a format, so a percent sign in it would need no
// doubling. The limits are spelled out by hand while parseOptions tests maxNameLength and
// maxTitleLength, so a change to either constant has to be made here too.
const char usageText[] =
    "usage: braxel-import [options] INPUT.csv [NAME]\n"
    "\n"
    "Writes NAME.DAT (the data, one record a line), NAME.DIC (the dictionary),\n"
    "NAME.TXT (the codes used) and NAME.VAL (the missing codes and the texts, read\n"
    "with the dictionary) for braxel87, braxel-soft and braxel-large. NAME\n"
    "defaults to the input's base name cut to 8 characters, in upper case.\n"
    "\n"
    "  --outcome COL     the outcome variable (values 0 and 1 only)\n"
    "  --outcome COL=VALUE  VALUE is a case (1), every other value a control (0)\n"
    "  --sets COL        the variable identifying the matched sets (non-negative\n"
    "                    integers are kept, any other ids numbered 1, 2, ...)\n"
    "  --count COL       each row stands for COL records (a whole number, 0 or more)\n"
    "  --cases COL --controls COL\n"
    "                    each row stands for COL cases and COL controls: that many\n"
    "                    records of a new outcome CASE, 1 for a case, 0 for a control\n"
    "  --title TEXT      the title of the dataset (at most 80 characters)\n"
    "  --na TEXT         a further marker of a missing value (besides an empty field,\n"
    "                    NA and .); may be given more than once, or as a list a,b\n"
    "  --sep SEP         the separator: , ; or tab (default: found on the first line)\n"
    "  --no-header       the first line is data; the columns are named V1, V2, ...\n"
    "  --levels COL=A,B,C  the order of a text column's codes, A (code 1) the\n"
    "                    reference; every value of the column once\n"
    "  --drop COL,...    leave these columns out\n"
    "  --keep COL,...    keep only these columns (in the file's order)\n"
    "  --build PROGRAM   braxel87 (default), braxel-soft or braxel-large: the limits\n"
    "                    to keep\n"
    "  --help            this text\n"
    "  --version         the version\n"
    "\n"
    "COL is a column heading as in the file (exactly, else ignoring case), or its\n"
    "variable name (ignoring case). Text columns (at most 9 distinct values) are\n"
    "coded 1..k and made factors: by the number each value starts with when every\n"
    "value starts with one (5-9 before 10-14), in byte order otherwise;\n"
    "missing values get the smallest all-nines code above the column's values,\n"
    "declared by the program when it reads NAME.VAL with the dictionary.\n"
    "\n"
    "For tests only: BRAXEL_TEST_KILL_AT=dictionary-removed, data-renamed,\n"
    "codebook-renamed, values-renamed or dictionary-renamed kills the program after\n"
    "that step of replacing the outputs.\n";

namespace {

// --count, or --cases with --controls (which make the outcome themselves).
bool countOptionsAgree(Run& run, int& status)
{
    // An option counts as given when its text is not empty, so "--count=" is the same as no
    // --count. The tests form a chain and the first that matches supplies the message.
    const Options& o = run.options;
    const char* wrong = nullptr;
    if (!o.count.empty() && (!o.cases.empty() || !o.controls.empty()))
        wrong = "--count and --cases/--controls are two ways of giving counts; give one";
    else if (o.cases.empty() != o.controls.empty())
        wrong = "--cases and --controls are given together";
    else if (!o.cases.empty() && !o.outcome.empty())
        wrong = "--cases and --controls make the outcome CASE; --outcome is not given with them";
    if (wrong == nullptr) return true;
    status = usageError(run, wrong);
    return false;
}

}  // namespace

// False means status holds the exit status, which importFile returns as it is. True means either
// that answer is help or version, with the checks after the loop not made, or that answer is none
// and the options passed those checks. Arguments are taken from left to right, so a mistake before
// --help is reported instead of the help.
bool parseOptions(Run& run, int argc, char** argv, Answer& answer, int& status)
{
    Options& o = run.options;
    std::vector<std::string> positional;
    answer = Answer::none;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool inlineValue = false;
        // The cut is at the first "=", so "--outcome=SICK=yes" becomes "--outcome" with the value
        // "SICK=yes". The value has to be copied before arg is shortened. Only arguments starting
        // with "--" are split; a file name such as a=b.csv stays whole.
        if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) {
            value = arg.substr(arg.find('=') + 1);
            arg = arg.substr(0, arg.find('='));
            inlineValue = true;
        }
        // Without an inline value the next argument is taken whatever it looks like, so "--na -9"
        // works. Advancing i here keeps the loop from reading that argument again as an option or
        // a file name.
        auto takeValue = [&](std::string& into) {
            if (inlineValue) {
                into = value;
                return true;
            }
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            answer = Answer::help;
            return true;
        }
        if (arg == "--version") {
            if (inlineValue) {
                status = usageError(run, "--version takes no argument");
                return false;
            }
            answer = Answer::version;
            return true;
        }
        if (arg == "--no-header") {
            o.header = false;
        } else if (isColumnOption(arg)) {
            std::string v;
            if (!takeValue(v)) {
                status = usageError(run, "option " + arg + " needs a value");
                return false;
            }
            // A refusal has to leave status set: importFile starts it at 0 and returns it, so an
            // unset status would end the run as a success.
            if (!takeColumnOption(run, arg, v, status)) return false;
        } else if (arg == "--outcome" || arg == "--sets" || arg == "--title" || arg == "--na" || arg == "--sep" ||
                   arg == "--build" || arg == "--count" || arg == "--cases" || arg == "--controls") {
            std::string v;
            if (!takeValue(v)) {
                status = usageError(run, "option " + arg + " needs a value");
                return false;
            }
            // Column names are stored as typed, since the input is opened only after parsing. A
            // repeated option replaces its earlier value; --na alone in this branch adds to a
            // list.
            if (arg == "--outcome") o.outcome = v;
            if (arg == "--sets") o.sets = v;
            if (arg == "--count") o.count = v;
            if (arg == "--cases") o.cases = v;
            if (arg == "--controls") o.controls = v;
            if (arg == "--title") {
                o.title = v;
                // Kept apart from the text so that an empty title counts as given; otherwise
                // fillDictionary would use the output name.
                o.haveTitle = true;
            }
            if (arg == "--na") {
                // "NA, -9" adds the markers "NA" and "-9". At the last item comma is npos, and
                // substr then stops at the end of the text.
                std::size_t from = 0;
                for (;;) {
                    std::size_t comma = v.find(',', from);
                    o.missingMarkers.push_back(trimmed(v.substr(from, comma - from)));
                    if (comma == std::string::npos) break;
                    from = comma + 1;
                }
            }
            if (arg == "--sep") {
                if (v == "," || v == "comma") o.separator = ',';
                else if (v == ";" || v == "semicolon") o.separator = ';';
                else if (v == "tab" || v == "\t" || v == "\\t") o.separator = '\t';
                else {
                    status = usageError(run, "--sep takes , ; or tab, not '" + v + "'");
                    return false;
                }
            }
            if (arg == "--build") {
                o.build = buildNamed(v);
                // importFile dereferences the build without a test, so null must not get past this
                // point.
                if (o.build == nullptr) {
                    status = usageError(run, "--build takes braxel87, braxel-soft or braxel-large, not '" + v + "'");
                    return false;
                }
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            status = usageError(run, "unknown option " + arg);
            return false;
        } else {
            // A lone "-" also lands here, as a name.
            positional.push_back(argv[i]);
        }
    }
    // Checked after the loop because the options may come in any order.
    if (!countOptionsAgree(run, status)) return false;
    if (positional.empty() || positional.size() > 2) {
        status = usageError(run, positional.empty() ? "no input file named" : "too many file names");
        return false;
    }
    o.input = positional[0];
    if (positional.size() == 2) {
        o.name = positional[1];
    } else {
        // "data/survey.csv" gives "SURVEY": the folder is dropped, so the outputs go to the
        // current directory. A dot in first place is not taken as the start of an extension. A
        // NAME given on the command line is neither cut nor put in upper case.
        std::string base = o.input.substr(o.input.find_last_of('/') == std::string::npos ? 0 : o.input.find_last_of('/') + 1);
        std::size_t dot = base.find_last_of('.');
        if (dot != std::string::npos && dot > 0) base.resize(dot);
        o.name = upper(base.substr(0, maxNameLength));
    }
    // An input ending in "/" leaves an empty base name, and a NAME such as "out/" would make files
    // called only ".DAT" and so on.
    if (o.name.empty() || o.name.back() == '/') {
        status = usageError(run, "no name for the output files");
        return false;
    }
    if (o.haveTitle && o.title.size() > std::size_t(maxTitleLength)) {
        status = usageError(run, "the title is longer than " + std::to_string(maxTitleLength) + " characters");
        return false;
    }
    return true;
}

}  // namespace importing
