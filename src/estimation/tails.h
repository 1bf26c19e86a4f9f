// Upper tail probabilities of the normal and chi-square distributions and the normal
// quantile, in double precision in both builds; the tests of the fit and the reports
// share them.
#pragma once

double normalTailProbability(double x);
double chiSquareTailProbability(double x, int n);
// x with P(X <= x) = p for the standard normal X (quantiles.cpp).
double normalQuantile(double p);
