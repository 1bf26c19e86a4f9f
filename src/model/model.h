// Model specification: design variables of factors, the model line, terms, parameter
// labels and design rows.
#pragma once

#include <string>

#include "control/config.h"

// How a term enters the model (see deriveTermKinds).
enum TermKind : unsigned char {
    termNone = 0,
    termSingle = 1,              // a variable without design variables
    termFactor = 2,              // a factor: its design variables
    termProduct = 3,             // interaction of two single variables
    termSingleByFactor = 4,      // single variable times a factor
    termFactorBySingle = 5,      // factor times a single variable
    termFactorByFactor = 6,      // factor times a factor
};

void defineDummyVariables();
// Category 1..categoryCount[v] of value x of factor v.
int categoryOf(double x, int v);
// Design value f of factor v for value x, by its coding scheme.
int designValue(int v, int f, double x);

// Reads, parses and checks a model line; true when the entry was aborted.
bool enterModel(bool extending);
void deriveTermKinds();
int countParameters();
void buildParameterLabels();
void buildDesignRows(int first, int last);
