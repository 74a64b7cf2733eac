// Benchmarks of whole drawings, with the formulas walked (argument 0) or
// evaluated through their flat programs (argument 1), side by side.
#pragma once

#include <benchmark/benchmark.h>

#include "interp/flat_program.h"

// The argument: formulas walked (0) or through their flat programs (1).
struct ProgramsInUse {
  explicit ProgramsInUse(benchmark::State& state) {
    SetFlatProgramsUsed(state.range(0) != 0);
    state.SetLabel(state.range(0) ? "program" : "walk");
  }
  ~ProgramsInUse() { SetFlatProgramsUsed(true); }
};
