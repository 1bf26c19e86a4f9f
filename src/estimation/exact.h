// Exact conditional inference: the distribution of one parameter's sufficient statistic
// conditional on those of the other parameters and on the constant (unconditional
// method) or the matched sets (conditional method), and the exact estimate, limits and
// tests drawn from it.
//
// The sufficient statistic of parameter j is t_j = sum over the cases of its design
// column. Given the statistics of the other parameters, and the number of cases (the
// constant) or the cases of each set, its distribution does not depend on the other
// parameters: P(T_j = t | beta_j) = c(t) e^(beta_j t) / sum_u c(u) e^(beta_j u), where
// c(t) counts the assignments of the cases (within each set) that give T_j = t and the
// observed values of the others.
#pragma once

#include <vector>

#include "core/exact_figures.h"
#include "core/fit_values.h"

struct ExactDistribution {
    ExactStatus status = exactNoRecords;
    int parameter = 0;                // 1..parameterCount of the model
    double observed = 0.0;            // the observed value of the statistic
    std::vector<double> values;       // the values it can take, ascending
    std::vector<double> logCounts;    // log c(t) of each value
    double peakStates = 0.0;          // largest count of partial states held at once
    double peakBytes = 0.0;           // the memory the state tables took at their largest
};

// How the enumeration runs. memoryCap bounds the state tables of one parameter (bytes, 0
// no bound); a parameter beyond it gets exactTooLarge and the others go on. stopWanted is
// asked now and then on the thread that reads the keyboard; true ends the enumeration
// (every unfinished parameter exactStopped). progress, when set, is told on that thread
// the share of the work done (0..1) as the enumeration goes.
struct ExactOptions {
    double memoryCap = 0.0;
    bool (*stopWanted)() = nullptr;
    void (*progress)(double share) = nullptr;
};

// The distribution of each parameter 1..parameterCount of the model (the constant of
// the unconditional method has none: it is conditioned out) into out[1..parameterCount].
// The parameters run in parts over the threads; each part is the same on any machine.
void exactDistributions(const FitProblem& problem, const ExactOptions& options, ExactDistribution* out);

// ---- Inference from one distribution (exact_inference.cpp) ----


// The exact estimate, the limits at confidence level (0..1, each tail (1 - level) / 2)
// and the three tests of beta = 0 from a distribution that was enumerated.
ExactFigures exactInference(const ExactDistribution& d, double level);
