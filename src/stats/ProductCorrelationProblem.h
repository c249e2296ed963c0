#pragma once

// A multivariate normal or t probability over a rectangle whose correlations
// have product structure, rho_ij = bpd_i * bpd_j (Dunnett's AS 251 form).
struct ProductCorrelationProblem
{
    static constexpr int kMaxVariables = 50;

    int n = 0;                          // number of variables
    double upper[kMaxVariables] = {};   // upper limits
    double lower[kMaxVariables] = {};   // lower limits
    double bpd[kMaxVariables] = {};     // lambda_i, |lambda_i| < 1
    // 0: the variable must exceed its lower limit; 1: stay below its upper
    // limit; 2: lie between both.
    int inf[kMaxVariables] = {};
    double delta[kMaxVariables] = {};   // offsets subtracted from both limits
    double eps = 1e-5;                  // requested absolute accuracy
    // 0: Simpson errors from one step against two half steps; nonzero:
    // bounded through the fourth derivative of the integrand.
    int ierc = 0;
    double hinc = 0.0;                  // Simpson step; 0 or less means 0.24
    double prob = 0.0;                  // out: the probability
    double bound = 0.0;                 // in and out: the error bound
    int ifault = 0;                     // out: status code, 0 on success
};
