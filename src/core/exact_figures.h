// The figures of exact conditional inference for one parameter (estimation/exact.h
// computes them, the report writers show them): the observed value of its sufficient
// statistic and the range of its conditional distribution, the exact estimate and
// limits, and the three exact tests of the coefficient 0.
#pragma once

enum ExactStatus {
    exactDone = 0,
    exactNotOnGrid,      // a design column takes values off a grid of three decimals
    exactTooLarge,       // the enumeration needed more memory than the cap
    exactStopped,        // the user asked to stop
    exactNoRecords       // nothing to enumerate: no records, or no cases or no controls
};

enum ExactKind {
    exactNone = 0,       // no estimate: the statistic takes one value only
    exactCmle,           // conditional maximum likelihood estimate
    exactMue             // median unbiased estimate (observed value at an end)
};

struct ExactFigures {
    ExactStatus status = exactNoRecords;
    double observed = 0.0;
    double lowest = 0.0;              // the range of the distribution
    double highest = 0.0;
    int valueCount = 0;               // values of the distribution
    ExactKind kind = exactNone;
    double estimate = 0.0;            // coefficient scale
    bool lowerInfinite = true;        // -infinity
    double lower = 0.0;
    bool upperInfinite = true;        // +infinity
    double upper = 0.0;
    double pProbability = 1.0;        // two-sided, the probability test
    double pScore = 1.0;              // two-sided, the scores test
    double pMid = 1.0;                // the probability test less half P(T = observed)
};
