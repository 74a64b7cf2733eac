#!/usr/bin/python3
"""Reference values for the special-function tests, computed with mpmath at
30 significant digits, independently of the C++ code.

Run with Debian's interpreter (it sees python3-mpmath):
    /usr/bin/python3 interp/tests/oracle/make_reference.py > interp/tests/oracle/reference_values.inc

Every input is an extended-precision number (64-bit mantissa): doubles are
written exactly, other inputs are rounded to 64 bits here and written with
enough digits that the C++ literal is that same number. Expected values are
the mathematical values at those inputs. Where the interpreter's documented
behaviour differs from the mathematical value (a guard, a convention, a
documented branch), the row carries a note saying so, and the expected value
or failure is the documented one.

Row: function, mode ('R' real arithmetic, 'C' complex), operand a (complex),
operand b (complex), operand c (real), expect success, expected value
(complex), relative and absolute tolerance (|got - expected| <= rel |expected|
+ abs; a negative rel means the value is not checked), expected branch index
(BRANCH_UNCHANGED: the function must leave it alone; BRANCH_ANY: not checked),
note.
"""
import math
import sys

import mpmath as mp

mp.mp.dps = 30

PI_D = mp.mpf(math.pi)  # the program's pi: the double value
E42 = mp.mpf(math.exp(42))  # the complex bound, computed in double precision

UNCHANGED = "BRANCH_UNCHANGED"
ANY = "BRANCH_ANY"

rows = []


def ld(x):
    """x rounded to the extended format (64-bit mantissa)."""
    if isinstance(x, mp.mpc):
        return mp.mpc(ld(x.real), ld(x.imag))
    with mp.workprec(64):
        return +mp.mpf(x)


def lit(x):
    x = mp.mpf(x)
    if x == 0:
        return "0.0L"
    return mp.nstr(x, 25, min_fixed=-4, max_fixed=6) + "L"


def cplx(z):
    z = mp.mpc(z)
    return lit(z.real), lit(z.imag)


def row(fn, mode, a, expect, ok=True, b=0, c=0, rel=1e-16, abs_=1e-18, branch=ANY, note="", model=None,
        why="", max_dev=1e-9):
    """model: the value of the documented algorithm with its documented constants (the
    double pi, double Bernoulli numbers, a truncated series or approximation), evaluated
    at high precision. Its distance from the mathematical value widens the tolerance, and
    where it matters the note says so (why: what makes the difference)."""
    a = inp(a)
    b = inp(b)
    c = ld(c)
    if not ok or expect is None:
        ev = mp.mpc(0)
    else:
        ev = mp.mpc(expect)
    if ok and model is not None and rel >= 0:
        dev = abs(mp.mpc(model) - ev)
        # A model far from the value means a different branch, not rounding.
        assert dev <= max_dev * (1 + abs(ev)), (fn, mode, a, b, ev, model)
        if dev > rel * abs(ev) + abs_:
            extra = "documented %s: %s from the mathematical value" % (why or "constants", mp.nstr(dev, 2))
            note = extra if not note else note + "; " + extra
        if abs(ev) >= 1:
            rel = rel + 2 * float(dev / abs(ev))
        else:
            abs_ = abs_ + 2 * float(dev)
    ar, ai = cplx(a)
    br, bi = cplx(b)
    er, ei = cplx(ev)
    rows.append('{"%s", \'%s\', {%s, %s}, {%s, %s}, %s, %s, {%s, %s}, %r, %r, %s, "%s"},' %
                (fn, mode, ar, ai, br, bi, lit(c), "true" if ok else "false", er, ei, float(rel),
                 float(abs_), branch, note.replace('"', "'")))


def inp(x):
    """The input as the C++ side sees it (strings for values beyond double range)."""
    if isinstance(x, str):
        x = mp.mpf(x)
    return ld(mp.mpc(x))


def re_(x):
    return inp(x).real


def sign_branch(v):
    return "-1" if v < 0 else "1"


def branch_of(v):
    """Integer of v: truncated to 64 bits, low 32 bits as a signed value."""
    v = mp.mpf(v)
    if abs(v) >= mp.mpf(2) ** 63:
        return "0"
    i = int(mp.floor(abs(v))) * (1 if v >= 0 else -1)
    i &= 0xFFFFFFFF
    if i >= 2 ** 31:
        i -= 2 ** 32
    return str(i)


REAL_GRID = [-50, -10.5, -7.25, -3.7, -2.5, -1.3, -1, -0.75, -0.5, -0.3, -0.1, -0.01, 0, 0.01, 0.1, 0.3,
             0.5, 0.75, 1, 1.3, 2.5, 3.7, 7.25, 10.5, 50]
# Off both axes, so no point lies on a cut.
CG_RE = [-3, -1.5, -0.7, -0.2, 0.3, 0.9, 1.6, 2.8]
CG_IM = [-2.5, -1.1, -0.4, 0.35, 1.2, 2.7]
COMPLEX_GRID = [complex(x, y) for x in CG_RE for y in CG_IM]
REAL_AXIS = [-2.5, -0.7, 0.3, 1.6]
IMAG_AXIS = [complex(0, y) for y in (-2.5, -0.4, 0.35, 2.7)]


def both_modes_real_only(fn, xs, f, rel, abs_, note_c="imaginary part ignored"):
    """A real function of re(x) in both modes; complex mode gets a non-zero imaginary part."""
    for x in xs:
        v = f(re_(x))
        row(fn, "R", x, v, rel=rel, abs_=abs_)
        row(fn, "C", complex(x, 0.75), v, rel=rel, abs_=abs_, note=note_c)


# ---------------------------------------------------------------------------
# Models of the documented algorithms: the same formulas at high precision
# with the program's own constants. They only set tolerances.

def polar_d(z):
    """The program's polar angle, with the double pi."""
    z = mp.mpc(z)
    x, y = z.real, z.imag
    if abs(x) < 1e-16:
        return -PI_D / 2 if y < 0 else PI_D / 2
    a = mp.atan(y / x)
    if x < 0:
        a += -PI_D if y < 0 else PI_D
    return a


def ln_d(z):
    z = mp.mpc(z)
    return mp.mpc(mp.log(abs(z)), polar_d(z))


def sqrt_d(z):
    return mp.sqrt(abs(mp.mpc(z))) * mp.expj(polar_d(z) / 2)


def root_d(n, z):
    return abs(mp.mpc(z)) ** (mp.mpf(1) / n) * mp.expj(polar_d(z) / n)


def arcsin_d(z):
    v = 1j * z
    return -1j * ln_d(v + sqrt_d(1 + v * v))


def arccos_d(z):
    return -1j * ln_d(z + sqrt_d(z * z - 1))


def arctan_d(z):
    v = 1j * z
    l = ln_d((1 + v) / (1 - v))
    return mp.mpc(0.5 * l.imag, -0.5 * l.real)


def argcosh_d(z):
    return ln_d(z + sqrt_d(z + 1) * sqrt_d(z - 1))


def argcoth_d(z):
    return 0.5 * (ln_d(z + 1) - ln_d(z - 1))


def cancellation(u, r):
    """How much the sum u + r under a logarithm amplifies rounding."""
    return float((abs(u) + abs(r)) / abs(u + r))


GAMMA_T = [mp.mpf(t) for t in ("0.712518555170707612589", "5.450392255494850957120", "0.331063649775860391333",
                               "2.991421067864064475827", "0.215427562215066065177")]


def gamma_d(z, complex_mode):
    """The Stirling-type formula with its continued fraction, the double pi and
    reflection, as the program computes GAMMA."""
    z = mp.mpc(z) if complex_mode else mp.mpf(z)
    reflected = z.real < 0
    if reflected:
        r = PI_D * (1 - z) / mp.sin(PI_D * z)
        z = 2 - z
    p = z * (z + 1) * (z + 2) * (z + 3) * (z + 4) * (z + 5)
    y = z + mp.mpf(5.5)
    ly = ln_d(y) if complex_mode else mp.log(y)
    g = mp.exp(y * ly - y) / p
    cf = 0
    for t in reversed(GAMMA_T):
        cf = 1 / (t * y + cf)
    g = mp.sqrt(2 * PI_D) * g / (1 + 1 / (24 * y + cf - mp.mpf(0.5)))
    return r / g if reflected else g


BERNOULLI_D = [mp.mpf(float(mp.bernoulli(2 * k))) for k in range(15)]


def psi_coefficients(n):
    t = [mp.mpf(0)]
    for k in range(1, 10):
        if n == 0:
            t.append(BERNOULLI_D[k] / (2 * k))
        else:
            v = BERNOULLI_D[k]
            for j in range(1, n):
                v *= 2 * k + j
            t.append(v)
    return t


def psi_series_d(z, n, stop):
    """The shifted asymptotic series as the program sums it."""
    T = psi_coefficients(n)
    f = mp.factorial(n)
    total = 0
    while mp.re(z) < stop:
        total += f / z ** (n + 1)
        z += 1
    t = 1 / z
    if n == 0:
        a, q = t / 2 - mp.log(z), 1
    else:
        a, q = f * t / 2 + mp.factorial(n - 1), t ** n
    s = T[9]
    for k in range(8, -1, -1):
        s = T[k] + t * t * s
    r = (a + s) * q + total
    return -r if n % 2 == 0 else r


def psi_d(z, n, complex_mode):
    stop = 10 if complex_mode else 11
    if mp.re(z) >= 0:
        return psi_series_d(z, n, stop)
    w = PI_D * z
    c = PI_D / mp.sin(w)
    c1, c2, c4 = mp.cos(w), mp.cos(2 * w), mp.cos(4 * w)
    p = psi_series_d(1 - z, n, stop)
    return [p - c * c1, c ** 2 - p, p - 2 * c ** 3 * c1, 2 * c ** 4 * (c2 + 2) - p,
            p - 4 * c ** 5 * c1 * (c2 + 5), 2 * c ** 6 * (c4 + 26 * c2 + 33) - p,
            p - 4 * c ** 7 * c1 * (c4 + 56 * c2 + 123)][n]


# ---------------------------------------------------------------------------
# Trigonometric functions

def trig():
    big = [100.5, 10000.3, 1e10 + 0.7, 4e18, -4e18]
    for x in REAL_GRID + big:
        xr = re_(x)
        row("SIN", "R", x, mp.sin(xr), rel=1e-18, abs_=1e-19)
        row("COS", "R", x, mp.cos(xr), rel=1e-18, abs_=1e-19)
        c, s = mp.cos(xr), mp.sin(xr)
        row("TAN", "R", x, s / c, rel=2e-18, abs_=1e-19, branch=sign_branch(c))
        row("SEC", "R", x, 1 / c, rel=2e-18, abs_=1e-19, branch=sign_branch(c))
        if x != 0:
            row("CSC", "R", x, 1 / s, rel=2e-18, abs_=1e-19, branch=sign_branch(s))
            row("COT", "R", x, c / s, rel=2e-18, abs_=1e-19, branch=sign_branch(s))
    for fn in ("SIN", "COS", "TAN", "SEC", "CSC", "COT"):
        row(fn, "R", 6e18, None, ok=False, note="argument beyond 5e18")
    row("SIN", "R", 5e18, mp.sin(5e18), rel=1e-17, note="the limit itself is accepted")
    near = ld(mp.pi / 2)
    for fn in ("TAN", "SEC"):
        row(fn, "R", near, None, ok=False, note="cos below 1e-16 at the extended number nearest pi/2")
    for fn in ("CSC", "COT"):
        row(fn, "R", 0, None, ok=False, note="sin below 1e-16")
    row("TAN", "R", 1.5707963267, mp.tan(mp.mpf(1.5707963267)), rel=1e-17, branch="1")
    row("TAN", "R", 1.5707963269, mp.tan(mp.mpf(1.5707963269)), rel=1e-17, branch="-1")
    row("COT", "R", -0.1, mp.cot(mp.mpf(-0.1)), rel=1e-17, branch="-1")
    # Complex mode: exponential forms; the branch index is left alone.
    pts = COMPLEX_GRID + REAL_AXIS + IMAG_AXIS + [0.5 + 30j, 0.5 - 30j, 2 - 35j, -1 + 35j]
    for z in pts:
        zz = inp(z)
        row("SIN", "C", z, mp.sin(zz), rel=1e-17, abs_=1e-19)
        row("COS", "C", z, mp.cos(zz), rel=1e-17, abs_=1e-19)
        row("SEC", "C", z, mp.sec(zz), rel=1e-17, abs_=1e-19, branch=UNCHANGED)
        if abs(zz.imag) <= 15:
            row("TAN", "C", z, mp.tan(zz), rel=1e-17, abs_=1e-19, branch=UNCHANGED)
        if z != 0:
            row("CSC", "C", z, mp.csc(zz), rel=1e-17, abs_=1e-19, branch=UNCHANGED)
            if abs(zz.imag) <= 15:
                row("COT", "C", z, mp.cot(zz), rel=1e-17, abs_=1e-19, branch=UNCHANGED)
    row("TAN", "C", 1, mp.tan(1), rel=1e-17, branch=UNCHANGED, note="agrees with real mode")
    row("TAN", "C", 1j, mp.tan(1j), rel=1e-17, branch=UNCHANGED)
    row("COS", "C", 40j, None, ok=False, note="e^iz has a 1-norm below 1e-16: its reciprocal is refused")
    row("COS", "C", -40j, mp.cosh(40), rel=1e-17,
        note="asymmetric guard: e^-iz is tiny and counts as 0 here, far below the rounding of the result")
    row("COT", "C", 0, None, ok=False, branch=UNCHANGED, note="reciprocal of tan 0")
    row("CSC", "C", 0, None, ok=False, branch=UNCHANGED, note="reciprocal of sin 0")
    row("TAN", "C", 0.3 - 25j, None, ok=False, branch=UNCHANGED,
        note="e^(2iz) - 1 beyond the complex bound e^42")


# ---------------------------------------------------------------------------
# Inverse trigonometric and inverse hyperbolic functions

def f_arcsin(z):
    v = 1j * z
    return -1j * mp.log(v + mp.sqrt(1 + v * v))


def f_arccos(z):
    return -1j * mp.log(z + mp.sqrt(z * z - 1))


def f_arctan(z):
    v = 1j * z
    l = mp.log((1 + v) / (1 - v))
    return mp.mpc(0.5 * l.imag, -0.5 * l.real)


def f_argcoth(z):
    return 0.5 * (mp.log(z + 1) - mp.log(z - 1))


def close(a, b):
    return abs(a - b) <= mp.mpf(10) ** -20 * (1 + abs(b))


def inverse():
    unit = [-1, -0.99, -0.75, -0.5, -0.3, -0.1, 0, 0.1, 0.3, 0.5, 0.75, 0.99, 1]
    for x in unit:
        xr = re_(x)
        row("ARCSIN", "R", x, mp.asin(xr), rel=1e-18, abs_=1e-19)
        row("ARCCOS", "R", x, mp.acos(xr), rel=1e-18, abs_=1e-19)
    for x in (1.001, -1.5, 2, 10):
        row("ARCSIN", "R", x, None, ok=False, note="outside [-1, 1]")
        row("ARCCOS", "R", x, None, ok=False, note="outside [-1, 1]")
    for x in REAL_GRID + [1e10, -1e10]:
        xr = re_(x)
        row("ARCTAN", "R", x, mp.atan(xr), rel=1e-18, abs_=1e-19)
        row("ARCCOT", "R", x, PI_D / 2 - mp.atan(xr), rel=1e-18, abs_=1e-19,
            note="pi/2 - arctan x with the double pi/2")
    for x in REAL_GRID + [1e10, -1e10, -1e12, -4.4e9]:
        xr = re_(x)
        note = "odd continuation: the sum x + sqrt(x^2+1) cancels for x < 0" if x < -1e3 else ""
        row("ARGSINH", "R", x, mp.asinh(xr), rel=1e-17, abs_=1e-19, note=note)
    for x in (1, 1.0001, 1.3, 2, 2.5, 10, 1e6, 1e15):
        xr = re_(x)
        # x^2 - 1 cancels near 1: the formula's own conditioning.
        cond = float(xr * xr / (xr * xr - 1)) if x != 1 else 1
        row("ARGCOSH", "R", x, mp.acosh(xr), rel=1e-17 * cond, abs_=1e-19)
    for x in (0.5, 0.999, -2):
        row("ARGCOSH", "R", x, None, ok=False, note="below 1")
    for x in (-0.999, -0.75, -0.5, -0.1, 0, 0.1, 0.3, 0.5, 0.9, 0.999999):
        row("ARGTANH", "R", x, mp.atanh(re_(x)), rel=1e-17, abs_=1e-19)
    for x in (1, -1, 1.5):
        row("ARGTANH", "R", x, None, ok=False, note="|x| + 1e-16 > 1")
    for x in (-50, -3, -1.5, -1.000001, 1.000001, 1.5, 2, 10, 1e8):
        row("ARGCOTH", "R", x, mp.acoth(re_(x)), rel=1e-17, abs_=1e-19)
    for x in (1, 0.5, -1, 0):
        row("ARGCOTH", "R", x, None, ok=False, note="|x| < 1 + 1e-16")
    for fn in ("ARCSIN", "ARCCOS", "ARGSINH", "ARGCOSH", "ARGTANH", "ARGCOTH"):
        row(fn, "R", complex(0.5, 1e-20), None, ok=False, note="real mode refuses a non-zero imaginary part")

    # Both sides of every cut: the real axis beyond +-1 (ARCSIN, ARCCOS), the
    # imaginary axis beyond +-i (ARCTAN, ARGSINH), (-inf, 1) (ARGCOSH), [-1, 1]
    # (ARGCOTH) and the real axis beyond +-1 (ARGTANH).
    near_cuts = [complex(x, s * 1e-12) for x in (-2.5, -0.5, 0.5, 2.5) for s in (1, -1)]
    near_cuts += [complex(s * 1e-12, y) for y in (-2.5, 2.5) for s in (1, -1)]
    pts = COMPLEX_GRID + [complex(x, 0) for x in (-0.9, -0.3, 0.45, 0.8)] + IMAG_AXIS + near_cuts
    why = "double pi in the polar angle"
    for z in pts:
        zz = inp(z)
        v = 1j * zz
        for fn, formula, model, principal, u, s in (
                ("ARCSIN", f_arcsin, arcsin_d, mp.asin, v, 1 + v * v),
                ("ARCCOS", f_arccos, arccos_d, mp.acos, zz, zz * zz - 1),
                ("ARGSINH", lambda q: -1j * f_arcsin(1j * q), lambda q: -1j * arcsin_d(1j * q), mp.asinh, -zz,
                 1 + zz * zz)):
            value = formula(zz)
            note = "" if close(value, principal(zz)) else "documented formula: not the principal branch here"
            cond = cancellation(u, mp.sqrt(s))
            row(fn, "C", z, value, rel=1e-17, abs_=2e-19 * cond, note=note, model=model(zz), why=why)
        at = f_arctan(zz)
        row("ARCTAN", "C", z, at, rel=1e-17, abs_=1e-19, model=arctan_d(zz), why=why,
            note="" if close(at, mp.atan(zz)) else "documented formula: not the principal branch here")
        row("ARCCOT", "C", z, PI_D / 2 - at, rel=1e-17, abs_=1e-19, model=PI_D / 2 - arctan_d(zz), why=why,
            note="pi/2 - arctan z (real part in (0, pi)), not acot = arctan(1/z)")
        value = -1j * f_arctan(1j * zz)
        row("ARGTANH", "C", z, value, rel=1e-17, abs_=1e-19, model=-1j * arctan_d(1j * zz), why=why,
            note="" if close(value, mp.atanh(zz)) else "documented formula: not the principal branch here")
        p = mp.sqrt(zz + 1) * mp.sqrt(zz - 1)
        row("ARGCOSH", "C", z, mp.acosh(zz), rel=1e-17, abs_=2e-19 * cancellation(zz, p), model=argcosh_d(zz),
            why=why, note="principal value (mended)")
        value = f_argcoth(zz)
        row("ARGCOTH", "C", z, value, rel=1e-17, abs_=2e-19 * float(1 + abs(mp.log(zz + 1))),
            model=argcoth_d(zz), why=why,
            note="" if close(value, mp.acoth(zz)) else "on the cut: the value from above (acoth(1/z) takes the other)")
    why = "double pi in the polar angle"
    for x in (2, -2, 0.5):
        note = {2: "mended: the principal value, as in real mode", -2: "on the cut: the value from above",
                0.5: "on the cut: i arccos x"}[x]
        row("ARGCOSH", "C", x, mp.acosh(x), rel=1e-17, abs_=1e-18, note=note, model=argcosh_d(mp.mpf(x)), why=why)
    row("ARGCOSH", "C", 1e15 + 1e14j, mp.acosh(mp.mpc(1e15, 1e14)), rel=1e-17, model=argcosh_d(mp.mpc(1e15, 1e14)),
        why=why)
    row("ARCCOS", "C", 2, f_arccos(mp.mpf(2)), rel=1e-17, abs_=1e-18, note="documented: 0 - 1.3169578969i")
    row("ARCSIN", "C", 0.5, mp.asin(0.5), rel=1e-17, abs_=1e-19, model=arcsin_d(mp.mpf(0.5)), why=why)
    row("ARCTAN", "C", 1, mp.atan(1), rel=1e-17, abs_=1e-19, model=arctan_d(mp.mpf(1)), why=why)
    row("ARGSINH", "C", 1, mp.asinh(1), rel=1e-17, abs_=1e-19, model=-1j * arcsin_d(1j), why=why)
    row("ARGTANH", "C", 0.5, mp.atanh(0.5), rel=1e-17, abs_=1e-19, model=-1j * arctan_d(0.5j), why=why)
    row("ARGCOTH", "C", 2, mp.acoth(2), rel=1e-17, abs_=1e-19, note="agrees with real mode")
    for x in (0.45, -0.8):
        row("ARGCOTH", "C", x, f_argcoth(mp.mpf(x)), rel=1e-17, abs_=1e-18, model=argcoth_d(mp.mpf(x)), why=why,
            note="on the cut: the value from above")
    row("ARCTAN", "C", 1j, None, ok=False, note="quotient 0: logarithm of 0")
    row("ARCTAN", "C", -1j, None, ok=False, note="divisor 1 - iz is 0")
    row("ARGCOTH", "C", 1, None, ok=False, note="logarithm of 0")
    row("ARGCOTH", "C", -1 + 1e-9j, None, ok=False, note="|z + 1|^2 below 1e-16: the logarithm refuses it")
    row("ARCCOS", "C", 2e9, None, ok=False, note="z^2 beyond the complex bound e^42")


# ---------------------------------------------------------------------------
# Hyperbolic functions

def hyperbolic():
    for x in REAL_GRID + [100, -100, 4999, -4999]:
        xr = re_(x)
        row("SINH", "R", x, mp.sinh(xr), rel=1e-18, abs_=1e-19)
        row("COSH", "R", x, mp.cosh(xr), rel=1e-18, abs_=1e-19)
        row("TANH", "R", x, mp.tanh(xr), rel=1e-18, abs_=1e-19)
        row("SECH", "R", x, mp.sech(xr), rel=1e-18, abs_=1e-19)
        if x != 0:
            row("COTH", "R", x, mp.coth(xr), rel=1e-18, abs_=1e-19,
                branch=sign_branch(xr) if abs(xr) < 5000 else UNCHANGED)
            row("CSCH", "R", x, mp.csch(xr), rel=1e-18, abs_=1e-19,
                branch=sign_branch(xr) if abs(xr) < 5000 else UNCHANGED)
    row("TANH", "R", 6000, 1, rel=0, note="limit value beyond 5000")
    row("TANH", "R", -6000, -1, rel=0, note="limit value beyond 5000")
    row("SECH", "R", 6000, 0, rel=0, abs_=0, note="limit value beyond 5000")
    row("SINH", "R", 6000, None, ok=False, note="beyond 5000")
    row("SINH", "R", 5000, None, ok=False, note="beyond 5000")
    row("COSH", "R", -6000, None, ok=False, note="beyond 5000")
    row("COTH", "R", 6000, 1, rel=0, branch=UNCHANGED, note="limit value, branch index not written")
    row("CSCH", "R", 6000, 0, rel=0, abs_=0, branch=UNCHANGED, note="limit value, branch index not written")
    row("COTH", "R", 0, None, ok=False, branch="1", note="pole at 0")
    row("CSCH", "R", -1e-17, None, ok=False, branch="-1", note="pole at 0")
    row("COTH", "R", 0.7, mp.coth(mp.mpf(0.7)), rel=1e-18, branch="1")
    row("CSCH", "R", -2, mp.csch(-2), rel=1e-18, branch="-1")
    pts = COMPLEX_GRID + REAL_AXIS + IMAG_AXIS + [10 + 1j, -30 + 2j, 20 - 0.5j]
    for z in pts:
        zz = inp(z)
        row("SINH", "C", z, mp.sinh(zz), rel=1e-17, abs_=1e-19)
        row("COSH", "C", z, mp.cosh(zz), rel=1e-17, abs_=1e-19)
        row("TANH", "C", z, mp.tanh(zz), rel=1e-17, abs_=1e-19)
        row("SECH", "C", z, mp.sech(zz), rel=1e-17, abs_=1e-19)
        row("COTH", "C", z, mp.coth(zz), rel=1e-17, abs_=1e-19, branch=UNCHANGED)
        row("CSCH", "C", z, mp.csch(zz), rel=1e-17, abs_=1e-19, branch=UNCHANGED)
    row("COSH", "C", 0.7 + 0.3j, mp.cosh(mp.mpc(0.7, 0.3)), rel=1e-17)
    row("TANH", "C", -2 + 1.5j, mp.tanh(mp.mpc(-2, 1.5)), rel=1e-17)
    row("SINH", "C", ld(mp.pi / 2) * 1j, 1j, rel=1e-17, abs_=1e-18)
    row("TANH", "C", 22, None, ok=False, note="e^(2z) - 1 beyond the complex bound e^42")
    row("TANH", "C", 21 - 0.5j, None, ok=False, note="e^(2z) - 1 beyond the complex bound e^42")
    row("TANH", "C", -40, -1, rel=1e-18, note="e^(2z) is tiny: -1")
    row("SINH", "C", -37, None, ok=False, note="e^z below 1e-16: its reciprocal is refused")
    row("COSH", "C", -37, None, ok=False, note="e^z below 1e-16: its reciprocal is refused")
    row("SINH", "C", 5000, None, ok=False, note="exponent limit")
    row("COTH", "C", 0, None, ok=False, branch=UNCHANGED, note="reciprocal of tanh 0")
    row("CSCH", "C", 0, None, ok=False, branch=UNCHANGED, note="reciprocal of sinh 0")
    row("SECH", "C", ld(mp.pi / 2) * 1j, None, ok=False, note="cosh below 1e-16 there")


# ---------------------------------------------------------------------------
# Guarded arithmetic and the exponential

def guarded():
    for x in REAL_GRID + [4999, -4999, 1000.5]:
        row("EXP", "R", x, mp.exp(re_(x)), rel=1e-18, abs_=0)
    row("EXP", "R", 5000, None, ok=False, note="exponent limit")
    row("EXP", "R", -5000, 0, rel=0, abs_=0, note="flushed to 0 at -5000")
    row("EXP", "R", -6000, 0, rel=0, abs_=0, note="flushed to 0")
    for z in COMPLEX_GRID + IMAG_AXIS + [40 + 1j, -40 - 3j, 100 + 0.5j]:
        row("EXP", "C", z, mp.exp(inp(z)), rel=1e-18, abs_=0)
    row("EXP", "C", 2e18, None, ok=False, note="1-norm beyond e^42")
    for x in REAL_GRID:
        row("CIS", "R", x, mp.expjpi(re_(x) / mp.pi), rel=1e-18, abs_=1e-19)
    for z in COMPLEX_GRID + [0.3 + 1e-17j]:
        zz = inp(z)
        row("CIS", "C", z, mp.exp(1j * zz) if abs(zz.imag) >= 1e-16 else mp.expj(zz.real), rel=1e-18, abs_=1e-19)
    row("CIS", "R", 1j, mp.exp(-1), rel=1e-18, note="real mode: e^(iz) of the real part -im z")
    row("CIS", "C", 1j, mp.exp(-1), rel=1e-18)
    # Division and multiplication.
    pairs = [(7, 2), (-1, -2), (1, -2), (0, -2), (1e100, 3e-50), (-3.5, "1e-2100")]
    for a, b in pairs:
        aa, bb = re_(a), re_(b)
        row("DIV", "R", a, aa / bb, b=b, rel=1e-18, abs_=0,
            branch="1" if (aa < 0) == (bb < 0) else "-1")
    row("DIV", "R", "1e-2000", 0, b=1e200, rel=0, abs_=0, branch="1", note="below e^-5000: 0")
    row("DIV", "R", 1, None, ok=False, b=0, branch="1", note="divisor below e^-5000")
    row("DIV", "R", 1, None, ok=False, b="1e-2200", branch="1", note="divisor below e^-5000")
    row("DIV", "R", "1e2000", mp.e ** 5000, b="1e-500", rel=1e-18, branch="1", note="clamped to e^5000")
    row("DIV", "R", "-1e2000", -mp.e ** 5000, b="1e-500", rel=1e-18, branch="-1", note="clamped to -e^5000")
    row("DIV", "R", 1, 1 / inp("1e-2100").real, b="1e-2100", rel=1e-18, branch="1")
    row("DIV", "R", "1e2200", None, ok=False, b=3, branch="1", note="dividend beyond e^5000")
    cpairs = [(1 + 2j, 3 - 4j), (-2.5 + 0.5j, 0.1 + 0.2j), (1e18, 1 + 1j), (3j, 1e-15), (1, 1e-16)]
    for a, b in cpairs:
        row("DIV", "C", a, inp(a) / inp(b), b=b, rel=1e-18, abs_=0)
    row("DIV", "C", 1, 1 / mp.mpf(1e-10), b=1e-10, rel=1e-18,
        note="mended: divides by the true |b|^2 (the clamp at 1e-16 gave 1e6)")
    row("DIV", "C", 1, None, ok=False, b=1e-17, note="divisor 1-norm below 1e-16")
    row("DIV", "C", 2e18, None, ok=False, b=1, note="dividend beyond e^42")
    row("DIV", "C", 1e18, None, ok=False, b=0.5, note="quotient beyond e^42")
    row("DIV", "C", 1e-10, 0, b=1e7, rel=0, abs_=0, note="quotient below 1e-16: 0")
    row("DIV", "C", 1, 0, b="1e3000", rel=0, abs_=0, note="|b|^2 beyond the extended range: quotient flushed to 0")
    row("MUL", "R", 3, -7.5, b=-2.5, rel=0, abs_=0)
    row("MUL", "R", "1e3000", None, ok=False, b="1e3000", note="both beyond e^5000: e^42 left")
    row("MUL", "R", "1e3000", mp.e ** 5000, b=2, rel=1e-18, note="clamped to e^5000")
    row("MUL", "R", "1e-3000", 0, b="1e-3000", rel=0, abs_=0, note="both below e^-5000: 0")
    row("MUL", "C", 1 + 2j, inp(1 + 2j) * inp(3 - 4j), b=3 - 4j, rel=0, abs_=0)
    row("MUL", "C", 1e18, None, ok=False, b=2, note="product beyond e^42")
    row("MUL", "C", 1e-9, 0, b=1e-9, rel=0, abs_=0, note="product below 1e-16: 0")
    row("MUL", "C", 2e18, None, ok=False, b=1e-10, note="factor beyond e^42")


# ---------------------------------------------------------------------------
# Powers, roots and logarithms

def powers():
    near_cut = [complex(-2, 1e-12), complex(-2, -1e-12)]
    # '^' with a non-integer exponent, real mode.
    for x in (0.3, 1, 2, 7.25, 123.5, 1e-5):
        for y in (0.5, -1.3, 2.75, 1e-3, -40.5):
            xr, yr = re_(x), re_(y)
            # e^(y ln x): the rounding of y ln x grows with its size.
            row("POW", "R", x, xr ** yr, b=y, rel=2e-19 * float(1 + abs(yr * mp.log(xr))) + 1e-18, abs_=0)
    row("POW", "R", -8, None, ok=False, b=1 / 3.0, note="negative base, non-integer exponent")
    row("POW", "R", -2, -8, b=3, rel=0, abs_=0, note="integer exponent by squaring")
    row("POW", "R", -2, -0.5, b=-1, rel=0, abs_=0)
    row("POW", "R", 0, 1, b=0, rel=0, abs_=0)
    row("POW", "R", 0, mp.e ** -2500, b=0.5, rel=1e-17, note="ln 0 taken as -5000: e^-2500, not 0")
    row("POW", "R", 0, 0, b=2.5, rel=0, abs_=0, note="exponent below -5000: 0")
    row("POW", "R", 0, mp.e ** 2500, b=-0.5, rel=1e-17, note="ln 0 taken as -5000")
    row("POW", "R", 0, None, ok=False, b=-2, note="reciprocal of 0")
    row("POW", "R", 0, None, ok=False, b=-1.5, note="exponent beyond 5000")
    row("POW", "R", 3, 27, b=3.0000000001, rel=0, abs_=0,
        note="documented: an exponent within 1e-9 of an integer is taken as that integer")
    # Complex mode: exp(w ln z) and integer powers.
    for z in COMPLEX_GRID[::3] + [complex(-2, 0), complex(0, 1)]:
        for w in (0.5, complex(-1.3, 0.4), complex(0, 1), 2.5):
            zz, ww = inp(z), inp(w)
            row("POW", "C", z, mp.exp(ww * mp.log(zz)), b=w, rel=1e-17 * float(1 + abs(ww * mp.log(zz))),
                abs_=1e-19, model=mp.exp(ww * ln_d(zz)), why="double pi in the polar angle")
        for n in (2, -3, 7):
            row("POW", "C", z, inp(z) ** n, b=n, rel=1e-17, abs_=1e-19)
    row("POW", "C", 2, mp.sqrt(2), b=0.5, rel=1e-17)
    row("POW", "C", 1j, mp.exp(-mp.pi / 2), b=1j, rel=1e-17, abs_=1e-19, model=mp.exp(-PI_D / 2),
        why="double pi in the polar angle")
    # POWER(n, x): integer powers by squaring.
    for n, x in ((3, -2.5), (10, 1.1), (-4, 0.7), (0, 0), (25, -1.01), (-7, -3.3), (31, 2), (1, 5.5)):
        row("POWER", "R", n, re_(x) ** n if (n, x) != (0, 0) else 1, b=x, rel=1e-17, abs_=0)
    row("POWER", "R", 10000, mp.e ** 5000, b=2, rel=1e-18, note="clamped to e^5000, still a success")
    row("POWER", "R", -2, None, ok=False, b=0, note="reciprocal of 0")
    row("POWER", "R", 2.5, None, ok=False, b=3, note="order not an integer")
    row("POWER", "C", 2.5, None, ok=False, b=3, note="order not an integer")
    for n in (3, -2, 6, 0):
        for z in (1.2 - 0.7j, -0.9 + 2j, 3j):
            row("POWER", "C", n, inp(z) ** n, b=z, rel=1e-17, abs_=1e-19)
    row("POWER", "C", 40, None, ok=False, b=3, note="power beyond e^42")
    # POWER(n, MOD(a, m)).
    for n, a, m in ((3, 4, 5), (-1, 4, 5), (1, -3, 5), (2, -3, 5), (3, -3, 5), (0, 7, 3), (10, 2, 1000),
                    (1000000, 3, 1000003), (2147483646, 123456789, 2147483629), (2147483645, -2, 97),
                    (5, 0, 7), (7, 2147483646, 2147483646), (100, 1, 2)):
        if n <= 0:
            v = 1
        else:
            v = pow(abs(a), n, m) * (-1 if (a < 0 and n % 2 == 1) else 1)
        row("MODPOW", "R", n, v, b=a, c=m, rel=0, abs_=0)
        row("MODPOW", "C", n, v, b=a, c=m, rel=0, abs_=0, note="the same in complex mode")
    row("MODPOW", "R", 2, None, ok=False, b=7, c=1, note="modulus below 2")
    row("MODPOW", "R", 2, None, ok=False, b=7.5, c=5, note="base not an integer")
    row("MODPOW", "R", 2, None, ok=False, b=7, c=5.5, note="modulus not an integer")
    # ROOT(n, x).
    for n, x in ((3, -8), (2, 4), (-2, 4), (5, -32.5), (3, 1000), (-3, -0.125), (7, 1e100), (2, 1e-10)):
        xr = re_(x)
        v = mp.sign(xr) * abs(xr) ** (mp.mpf(1) / n)
        row("ROOT", "R", n, v, b=x, rel=2e-17, abs_=0)
    row("ROOT", "R", 4, 0, b=1e-20, rel=0, abs_=0, note="argument below 1e-16: 0")
    row("ROOT", "R", 2, 0, b=0, rel=0, abs_=0)
    row("ROOT", "R", 2, None, ok=False, b=-4, note="even root of a negative number")
    row("ROOT", "R", 0, None, ok=False, b=8, note="order 0")
    row("ROOT", "R", -1, None, ok=False, b=0, note="negative order of 0")
    for n in (2, 3, -3, 5):
        for z in COMPLEX_GRID[::4] + near_cut + [complex(-4, 0), complex(0, -1)]:
            zz = inp(z)
            row("ROOT", "C", n, mp.exp(mp.log(zz) / n), b=z, rel=1e-17, abs_=1e-19, model=root_d(n, zz),
                why="double pi in the polar angle")
    row("ROOT", "C", 2, 2j, b=-4, rel=1e-17, abs_=1e-18, model=root_d(2, -4), why="double pi in the polar angle")
    row("ROOT", "C", -1, None, ok=False, b=0, note="negative order of 0")
    row("ROOT", "C", 3, 0, b=1e-16, rel=0, abs_=0, note="|z|^2 below 1e-31: 0")
    # SQRT, LN, LOG.
    for x in (0, 1e-20, 0.25, 2, 1e10, 1e300):
        row("SQRT", "R", x, mp.sqrt(re_(x)), rel=1e-19, abs_=0)
    for x in (-4, -1e-20):
        row("SQRT", "R", x, None, ok=False, note="negative argument")
    for z in COMPLEX_GRID + IMAG_AXIS + near_cut + [complex(-4, 0), complex(-1, 0), complex(1e-17, 0)]:
        zz = inp(z)
        if abs(zz) ** 2 < 1e-31:
            row("SQRT", "C", z, 0, rel=0, abs_=0, note="documented: |z|^2 below 1e-31 counts as 0")
            continue
        row("SQRT", "C", z, mp.sqrt(zz), rel=1e-17, abs_=1e-19, model=sqrt_d(zz), why="double pi in the polar angle")
    for x in (1e-16, 1e-15, 0.3, 1, 2.5, 100, 1e300):
        row("LN", "R", x, mp.log(re_(x)), rel=1e-18, abs_=1e-19)
        row("LOG", "R", x, mp.log10(re_(x)), rel=1e-18, abs_=1e-19)
    for x in (1e-17, 0, -1):
        row("LN", "R", x, None, ok=False, note="below 1e-16")
        row("LOG", "R", x, None, ok=False, note="below 1e-16")
    row("LN", "R", complex(2, 1e-30), None, ok=False, note="real mode refuses a non-zero imaginary part")
    row("LOG", "R", 100, 2, rel=1e-18)
    for z in COMPLEX_GRID + IMAG_AXIS + near_cut + [complex(-1, 0), complex(-2.5, 0), complex(1e-7, 0)]:
        zz = inp(z)
        row("LN", "C", z, mp.log(zz), rel=1e-18, abs_=1e-19, model=ln_d(zz), why="double pi in the polar angle")
        row("LOG", "C", z, mp.log10(zz), rel=1e-18, abs_=1e-19, model=ln_d(zz) / mp.log(10),
            why="double pi in the polar angle")
    row("LN", "C", 1e-9, None, ok=False, note="|z|^2 below 1e-16")
    row("LN", "C", 0, None, ok=False, note="|z|^2 below 1e-16")


# ---------------------------------------------------------------------------
# Rounding, sign and step functions

def rounding():
    xs = REAL_GRID + [2.7, -2.3, 1e20, -1e20, 3e9, -3e9, 0.9999999999, 1e-20]
    for x in xs:
        xr = re_(x)
        t = mp.mpf(int(xr)) if abs(xr) < 1e30 else xr
        fa = mp.floor(abs(xr))
        for mode, a in (("R", x), ("C", complex(x, 0.5))):
            row("INT", mode, a, t, rel=0, abs_=0, branch=branch_of(fa))
            row("FRAC", mode, a, xr - t, rel=0, abs_=0, branch=branch_of(fa))
            row("FLOOR", mode, a, mp.floor(xr), rel=0, abs_=0, branch=branch_of(mp.floor(xr)))
            row("CEIL", mode, a, mp.ceil(xr), rel=0, abs_=0, branch=branch_of(mp.ceil(xr)))
            row("HVS", mode, a, 1 if xr >= 0 else 0, rel=0, abs_=0, branch="1" if xr >= 0 else "0")
        s = mp.sign(xr)
        row("SGN", "R", x, s, rel=0, abs_=0, branch=str(int(s)))
    row("HVS", "R", -1e-20, 0, rel=0, abs_=0, branch="0")
    for z in COMPLEX_GRID[::5] + [3 + 4j, complex(-2, 0), complex(0, 1e-17)]:
        zz = inp(z)
        v = zz / abs(zz) if abs(zz) >= 3.2e-16 else zz
        row("SGN", "C", z, v, rel=1e-18, abs_=0, branch=UNCHANGED,
            note="" if abs(zz) >= 3.2e-16 else "too short to scale: z itself")
    row("SGN", "C", 0, 0, rel=0, abs_=0, branch=UNCHANGED)
    for x, y in ((-1, 3), (7, -3), (5.5, 2), (-7.25, 0.5), (1e10 + 0.5, 3), (-0.1, 1e-3), (100, 7)):
        xr, yr = re_(x), abs(re_(y))
        q = mp.floor(xr / yr)
        for mode in ("R", "C"):
            row("MOD", mode, x, xr - yr * q, b=y, rel=1e-18, abs_=1e-19, branch=branch_of(q))
    row("MOD", "R", 5, None, ok=False, b=0, branch=UNCHANGED, note="modulus below e^-5000")


# ---------------------------------------------------------------------------
# Error function, Gauss density, gamma

def erf_gauss_gamma():
    xs = [-7, -6.41, -6.4, -5.5, -3.3, -2.05, -1.234, -0.5, -0.123, -0.005, 0, 0.005, 0.01, 0.0999, 0.5,
          0.777, 1, 1.5, 2.2222, 3, 4.56, 5.92, 5.93, 6.409, 6.41, 8]
    both_modes_real_only("ERF", xs, mp.erf, 0, 3e-16)
    row("ERF", "R", 0.5, mp.mpf("0.520499877813046"), rel=0, abs_=1e-15, note="the documented digits")
    gx = [-10, -7.5, -2.5, -1, -0.3, 0, 0.3, 1, 2.5, 7.5, 10]
    both_modes_real_only("GAUSS", gx, lambda x: mp.npdf(x), 1e-16, 0)
    row("GAUSS", "R", 10.001, 0, rel=0, abs_=0, note="0 beyond |x| = 10")
    row("GAUSS", "R", -12, 0, rel=0, abs_=0, note="0 beyond |x| = 10")
    pos = [0.001, 0.1, 0.5, 1, 1.5, 2, 3, 4.5, 5, 7.3, 10, 20.5, 50, 100.25, 170.6, 500.5, 861]
    neg = [-0.5, -1.5, -2.3, -3.7, -10.1, -20.5, -50.5, -100.3, -170.5, -500.5, -859.5, -1 - 1e-14]
    why = "approximation (a Stirling-type formula at x + 5.5) and double pi"
    for x in pos + neg:
        xr = re_(x)
        # exp of y ln y - y (up to 5000) carries its rounding into the result.
        rel = 1e-18 * float(2 + abs(xr) * mp.log(abs(xr) + 6))
        near_pole = x == -1 - 1e-14
        row("GAMMA", "R", x, mp.gamma(xr), rel=rel, abs_=0, branch=branch_of(mp.floor(xr)),
            model=gamma_d(xr, False), why=why, max_dev=1e-2 if near_pole else 1e-9,
            note="next to a pole, where the double pi sets the digits" if near_pole else "")
    for x in (0, -1, 1e-17, -1 + 1e-14, 862, -860.5, -3):
        row("GAMMA", "R", x, None, ok=False, branch=branch_of(mp.floor(re_(x))),
            note="pole" if abs(x) < 100 else "overflow: |y ln y - y| >= 5000")
    for z in ([complex(x, y) for x in (-3, -1.5, -0.7, 0.3, 0.9, 1.6, 2.8) for y in (-2.5, -1.1, 0.35, 2.7)]
              + [5 + 2j, 10 - 3j, 13 + 0.5j, -4.3 + 1.7j, 0.5 + 7j, 1 + 10j, 1j, -0.5, 4.5, -2.3, 12.5]):
        zz = inp(z)
        row("GAMMA", "C", z, mp.gamma(zz), rel=1e-17 * float(5 + abs(zz) * 10), abs_=0, branch=UNCHANGED,
            model=gamma_d(zz, True), why=why)
    row("GAMMA", "C", 20, None, ok=False, branch=UNCHANGED,
        note="documented: e^(y ln y - y) beyond the complex bound e^42 (Re z above about 13.5)")
    row("GAMMA", "C", 0, None, ok=False, branch=UNCHANGED, note="pole")
    row("GAMMA", "C", complex(-2, 5e-17), None, ok=False, branch=UNCHANGED, note="within 1e-16 of the pole -2")


# ---------------------------------------------------------------------------
# Lambert W

def lambert():
    upper = [-0.36, -0.3, -0.2, -0.1, -1e-5, 1e-10, 0.1, 0.5, 1, 2.718281828459045, 3, 10, 100, 1e5,
             1e10, 1e15, 1.7e18, -0.3678794]
    for x in upper:
        row("LAMB", "R", 0, mp.lambertw(re_(x)).real, b=x, rel=1e-16, abs_=1e-19)
    row("LAMB", "R", 0, 0, b=0, rel=0, abs_=0)
    row("LAMB", "R", 0, mp.lambertw(ld(-0.36787944117)).real, b=-0.36787944117, rel=1e-13,
        note="close to the branch point: conditioning sets the digits")
    row("LAMB", "R", 0, -1, b=-ld(mp.exp(-1)), rel=1e-18, note="branch point from the series")
    row("LAMB", "R", 0, None, ok=False, b=-0.4, note="left of the branch point")
    row("LAMB", "R", 0, None, ok=False, b=2e18, note="beyond e^42")
    row("LAMB", "R", 1, None, ok=False, b=1, note="branch 1")
    row("LAMB", "R", -0.6, mp.lambertw(mp.mpf(-0.1), -1).real, b=-0.1, rel=1e-16, note="k rounds to -1")
    lower = [-0.36, -0.3, -0.2, -0.1, -0.01, -1e-3, -1e-5, -1e-6, -1e-14, -1e-15, -1e-16]
    for x in lower:
        row("LAMB", "R", -1, mp.lambertw(re_(x), -1).real, b=x, rel=1e-16, abs_=1e-19)
    row("LAMB", "R", -1, -1, b=-ld(mp.exp(-1)), rel=1e-18, note="branch point without iteration")
    for x in (-1e-10, -1e-8, -1e-12):
        row("LAMB", "R", -1, None, ok=False, b=x,
            note="documented: ten Halley steps from the series start do not meet the tolerance here")
    for x in (0, -0.5, -1e-17):
        row("LAMB", "R", -1, None, ok=False, b=x, note="outside [-1/e, -1e-16]")
    for x in (0.5, 5, -0.2, 1e10):
        row("LAMB", "C", 0, mp.lambertw(re_(x)).real, b=x, rel=1e-16, abs_=1e-19,
            note="mended: the real value (was 1 + 0i)")
    row("LAMB", "C", -1, mp.lambertw(mp.mpf(-0.1), -1).real, b=-0.1, rel=1e-16, note="mended: the real value")
    row("LAMB", "C", 0, None, ok=False, b=5 + 1j, note="mended: a non-real argument fails")
    row("LAMB", "C", complex(0, 0.5), None, ok=False, b=5, note="mended: a non-real branch fails")
    row("LAMB", "C", 0, None, ok=False, b=-0.4, note="left of the branch point")


# ---------------------------------------------------------------------------
# Polygamma

def polygamma():
    pos = [0.3, 1, 2.5, 7.7, 11, 25.5, 100, 1e5]
    neg = [-0.4, -1.5, -2.7, -5.25, -10.6]
    why = "nine Bernoulli terms, double Bernoulli numbers and double pi"
    for n in range(7):
        for x in pos + neg:
            xr = re_(x)
            row("PSI", "R", n, mp.polygamma(n, xr), b=x, rel=2e-18 * (n + 3), abs_=0,
                branch=branch_of(mp.floor(xr)), model=psi_d(xr, n, False), why=why)
    row("PSI", "R", 0, None, ok=False, b=0, branch="0", note="pole")
    row("PSI", "R", 0, None, ok=False, b=1e-17, branch="0", note="pole")
    row("PSI", "R", 0, mp.digamma(mp.mpf(2e-16)), b=2e-16, rel=1e-17, branch="0")
    row("PSI", "R", 0, None, b=-3, rel=-1, branch="-3",
        note="documented: sin(pi x) with the double pi is 3.7e-16 at -3, so no pole is found; value not checked")
    row("PSI", "R", 6.4, mp.polygamma(6, 2.5), b=2.5, rel=1e-16, branch="2", note="order rounds to 6")
    row("PSI", "R", 2.5, mp.polygamma(2, 2.5), b=2.5, rel=1e-16, branch="2", note="order rounds to 2")
    row("PSI", "R", 0.5, mp.polygamma(0, 2.5), b=2.5, rel=1e-16, branch="2", note="order rounds to 0")
    for order in (7, -1, 6.6):
        for mode in ("R", "C"):
            row("PSI", mode, order, None, ok=False, b=2.5, branch="2" if mode == "R" else UNCHANGED,
                note="mended: an order outside 0..6 fails (was 0 as a success)")
    zs = [complex(x, y) for x in (0.3, 0.9, 1.6, 2.8, 9.5, 12) for y in (-2.5, -0.4, 1.2)]
    zs += [3 + 4j, -2.7 + 0.5j, -0.7 - 1.1j, -3.3 + 2j, -2.7, 0.7]
    for n in range(7):
        for z in zs:
            zz = inp(z)
            row("PSI", "C", n, mp.polygamma(n, zz), b=z, rel=4e-18 * (n + 3), abs_=0, branch=UNCHANGED,
                model=psi_d(zz, n, True), why=why)
    row("PSI", "C", 0, None, ok=False, b=2j, branch=UNCHANGED, note="Re z = 0")
    row("PSI", "C", 0, mp.digamma(mp.mpf(1e-9)), b=1e-9, rel=1e-16, branch=UNCHANGED,
        note="mended: true reciprocal (the clamped one gave -1e7)")
    row("PSI", "C", 6, None, ok=False, b=1e-3, branch=UNCHANGED,
        note="mended: a shift term beyond e^42 fails (it was dropped, giving a wrong value)")


# ---------------------------------------------------------------------------
# Binomial coefficient, maximum, minimum, AGM, elliptic integral

def binom_agm():
    for n, r in ((5, 2), (0.5, 2), (-1, 3), (5, 0), (5, -2), (5, 7), (60, 30), (10.5, 4), (-2.5, 5), (30, 15),
                 (1e6, 3)):
        v = mp.binomial(re_(n), r) if r >= 0 else 1
        row("BINOM", "R", n, v, b=r, rel=1e-17 * max(1, r), abs_=0)
        row("BINOM", "C", complex(n, 3), v, b=r, rel=1e-17 * max(1, r), abs_=0, note="imaginary part ignored")
    row("BINOM", "R", 100, None, ok=False, b=50, note="a partial product passes e^42")
    row("BINOM", "R", 5, None, ok=False, b=2.5, note="r not an integer")
    row("BINOM", "C", 5, None, ok=False, b=2 + 0.1j, note="r not a real integer")
    row("BINOM", "R", -1e7, mp.binomial(-1e7, 3), b=3,
        rel=1e-17, note="values below -e^42 do not fail")
    for a, b in ((1, 2), (24, 6), (2, 2), (1e6, 1e6 + 1), (1e10, 3), (0.001, 1000), (1e300, 1e-300), (7, 0.5)):
        v = mp.agm(re_(a), re_(b))
        row("AGM", "R", a, v, b=b, rel=1e-17, abs_=0)
        row("AGM", "C", complex(a, 3), v, b=complex(b, -1), rel=1e-17, abs_=0, note="imaginary parts ignored")
    row("AGM", "R", "1e4000", mp.agm(inp("1e4000").real, inp("3e3990").real), b="3e3990", rel=1e-17,
        note="the product a b leaves the range: roots taken one by one")
    row("AGM", "R", 0, mp.mpf(5) / 2 ** 47, b=5, rel=1e-17,
        note="documented: the mean halves until below the tolerance 1e-13 (AGM(0, 5) is 0)")
    row("AGM", "R", -1, None, ok=False, b=2, note="negative argument")
    for m in (0, 0.1, 0.5, 0.9, 0.99, 0.999999, 1e-10):
        model = PI_D / (2 * mp.agm(1, mp.sqrt(1 - re_(m))))
        row("EIF", "R", m, mp.ellipk(re_(m)), rel=1e-17, abs_=0, model=model, why="double pi")
        row("EIF", "C", complex(m, 2), mp.ellipk(re_(m)), rel=1e-17, abs_=0, note="imaginary part ignored",
            model=model, why="double pi")
    row("EIF", "R", 1, PI_D * 2 ** 44, rel=1e-18, note="documented: K(1) is infinite; 44 halvings give pi 2^44")
    row("EIF", "R", -0.1, None, ok=False, note="m outside [0, 1]")
    row("EIF", "R", 1.1, None, ok=False, note="m outside [0, 1]")
    row("EIS", "R", 0.5, None, ok=False, note="EIS always fails")
    row("EIS", "C", 0.5, None, ok=False, note="EIS always fails")


def main():
    trig()
    inverse()
    hyperbolic()
    guarded()
    powers()
    rounding()
    erf_gauss_gamma()
    lambert()
    polygamma()
    binom_agm()
    out = sys.stdout
    out.write("// Generated by interp/tests/oracle/make_reference.py (mpmath %s, %d digits); do not edit.\n"
              % (mp.__version__, mp.mp.dps))
    out.write("// %d rows.\n" % len(rows))
    for r in rows:
        out.write(r + "\n")


main()
