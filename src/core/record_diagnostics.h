// The fitted values and diagnostics of one record of a fit, as the per-record table
// (--fitted) writes them. A figure a record does not have (the deviance figures of a
// conditional fit, every residual of a set without both cases and controls, a figure
// of a record whose leverage is 1) is NaN, and the table leaves its cell empty.
#pragma once

struct RecordDiagnostics {
    int row;                 // its row in the analysis (1..records of the fit)
    long record;             // its record in the data file
    int set;                 // conditional: its matched set, 1..sets in set order; else 0
    bool isCase;
    double linearPredictor;  // x'b (the constant included in an unconditional fit)
    double probability;      // fitted: of being a case (conditional: within its set)
    double pearson;          // Pearson residual
    double deviance;         // deviance residual (unconditional)
    double leverage;         // diagonal of the hat matrix
    double cook;             // Cook's distance
    double deltaChiSquare;   // r_P^2 / (1 - h)
    double deltaDeviance;    // r_D^2 + r_P^2 h / (1 - h) (unconditional)
    double deltaBeta;        // r_P^2 h / (1 - h)^2
};
