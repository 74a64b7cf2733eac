#!/usr/bin/python3
"""Prints the body of ErfTable: erf(k/100) for k = 0..640, each rounded to the
nearest double (the program stores double values widened to extended)."""
import mpmath

mpmath.mp.dps = 40
vals = [float(mpmath.erf(mpmath.mpf(k) / 100)) for k in range(641)]
for i in range(0, 641, 4):
    print("    " + " ".join("%s," % repr(v) for v in vals[i:i + 4]))
