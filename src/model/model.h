// Models: design variables of factors, the model line, terms, parameter
// labels and design rows.
#pragma once

#include <string>

#include "core/config.h"
#include "core/fit_values.h"
#include "core/state.h"

// How a term enters the model, from its second variable and from which of its variables
// are factors (categoryCount other than 0). Stored in state.termKind.
enum TermKind : unsigned char {
    termSingle = 0,              // a variable without design variables
    termSingleBySingle = 1,      // interaction of two single variables
    termSingleByFactor = 2,      // single variable times a factor
    termFactor = 3,              // a factor: its design variables
    termFactorBySingle = 4,      // factor times a single variable
    termFactorByFactor = 5,      // factor times a factor
};

// Roles of a parameter (state.parameterRole): what its design variable is. The report
// names the middle three; an interaction has no odds-ratio limits, and the constant is
// the one the unconditional fit appends.
constexpr int roleSingle = 0;
constexpr int roleBaseline = 1;
constexpr int rolePreceding = 2;
constexpr int roleInteraction = 3;
constexpr int roleConstant = 4;

// Characters the model line holds; further keys are refused with a beep.
constexpr int maxModelLine = 500;
// Characters of a name token; further characters of the token are dropped.
constexpr int maxModelToken = 80;

// Dummy variables
void defineDummyVariables();
// Category 1..categoryCount[v] of value x of factor v.
int categoryOf(double x, int v);
// The same rule with the first cutpointCount cutpoints of v (used while defining them).
int categoryAmong(double x, int v, int cutpointCount);
// The rule on a table of cutpoints of its own ([k][v]).
int categoryAmongCutpoints(double x, const Cell (*cutpoints)[maxVariables + 1], int v, int cutpointCount);
// Design value f of factor v for value x, by its coding scheme.
int designValue(int v, int f, double x);
// Writes the distinct values of variable v over the active records (at most 10 listed).
void showDistinctLevels(int v);

// Model line
// Reads, parses and checks a model line, offering a refused line again until it is
// accepted; true when a model was entered, false when Esc left the entry, with the
// terms, kinds and parameter count as they were (the caller puts back a termCount it
// cleared).
bool enterModel(bool extending);
// Forgets the model lines that Up and Down recall.
void clearModelHistory();
// Parses line into terms after the current ones and sets termCount; on an error writes
// its message, leaves termCount unchanged and returns false.
bool parseModel(const std::string& line);
// The outcome / matched-set and duplicate-term checks over terms 1..termCount; false
// (with its message written) when the model is refused.
bool checkModelTerms();
// The kind of every term from its variables; the kinds past termCount are cleared.
void deriveTermKinds();
// The kind of a term from which of its variables are factors, and its parameters from
// its kind and the categories of its variables (a factor's design variables are one
// fewer than its categories).
TermKind termKindOf(bool firstIsFactor, bool hasSecond, bool secondIsFactor);
int termWidthOf(int kind, int firstCategories, int secondCategories);
int countParameters();
// Where the parameters of term t begin (1-based); their count is termParameterCount.
int termFirstParameter(int t);
// The term of the model that is variable v alone (a single variable or a factor); 0
// when the model has none.
int mainEffectTerm(int v);
// Parameters of term t: 0 for a factor left with one category (a missing code on its
// top category), which then drops out of the model.
int termParameterCount(int t);
// The terms of the current model as typed: names, "*" in interactions, a blank after each.
std::string termsLineText();
void buildParameterLabels();
// The text of category c of factor v (an imported text factor's value c); "" when the
// variable has none or the category no longer holds that value alone.
std::string categoryLabel(int v, int c);
// Fills designBlock rows 1..last-first+1 from records first..last (at most 70).
void buildDesignRows(int first, int last);
// The same rows written to a block of the caller's own (rows 1..designBlockRows), so that
// several blocks can be built at once; designBlock is left alone.
using DesignRow = Cell[maxFitParameters + 1];
void buildDesignRowsInto(DesignRow* block, int first, int last);

// The model as a value (model_value.cpp). sessionModel takes the current model of the
// session: its terms, kinds, method and the dictionary's tables; the functions after it
// read the value alone, never the session.
FitModel sessionModel();
// The kind of every term of model from its variables (a scored variable counts as a
// single one) and its parameter count.
void deriveModelKinds(FitModel& model);
int modelTermParameters(const FitModel& model, int t);
int modelParameters(const FitModel& model);
// The first parameter of term t of model (1-based).
int modelTermFirstParameter(const FitModel& model, int t);
// The term of model that is v alone, or 0.
int modelMainEffectTerm(const FitModel& model, int v);
// Category 1..categoryCount[v] of value x of factor v of model.
int modelCategoryOf(const FitModel& model, double x, int v);
// The model of terms 1..terms of model.
FitModel modelOfFirstTerms(const FitModel& model, int terms);
// The model with term t left out.
FitModel modelWithoutTerm(const FitModel& model, int t);
// The trend model of factor v: its design variables, in every term that holds it,
// replaced by one variable, its category number less one.
FitModel trendModelOf(const FitModel& model, int v);
// Design rows 1..last-first+1 of block for records first..last of records (at most
// designBlockRows); the columns of the model's parameters and the one after them are
// cleared first.
void buildModelRows(const FitModel& model, const FitRecords& records, DesignRow* block, int first, int last);
