// Extended-precision sine, cosine, exponential and logarithm for the
// arguments plotting meets, without the C library's general argument
// reduction (which it applies to every sine above pi/4 and which costs
// most of an extended sine's time).
//
// Within their bounds the kernels reduce the argument with a multi-part
// constant in extended arithmetic and evaluate a polynomial; each result is
// within one unit in the last place of the correctly rounded value. Outside
// the bounds (and for NaN, infinities, zero or negative logarithms) they
// return the C library's value.
#pragma once

// SIN and COS: |x| <= 2^20 (a quotient by pi/2 below 2^20 keeps the
// reduction exact; beyond, plotting has few digits of the turn left anyway).
inline constexpr long double kKernelTrigBound = 0x1p20L;
// EXP: |x| <= 8192, where e^x stays a normal extended value.
inline constexpr long double kKernelExpBound = 8192.0L;
// LN: every positive normal value.

// The argument by reference: a caller whose argument is already stored
// (every node of a tree is) need not store it again for the call.
long double KernelSin(const long double& x);
long double KernelCos(const long double& x);
// Both at once with one reduction; the same values as the two above.
void KernelSinCos(long double x, long double* sine, long double* cosine);
long double KernelExp(const long double& x);
long double KernelLn(const long double& x);

// For the benchmark that shows what the kernels gain: while set, every
// kernel returns the C library's value.
void SetKernelsUseLibrary(bool useLibrary);
