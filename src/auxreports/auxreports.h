// Auxiliary reports: covariance matrix, dictionary display, descriptive statistics.
#pragma once

void printCovarianceMatrix();
void displayDictionary();
void descriptiveStatistics();
