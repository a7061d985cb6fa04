// engine/command_families/solver/evolutionary.h — the Evolutionary method: a seeded
// population search (tournaments, blend crossover, Gaussian mutation,
// elitism) and a final coordinate polish.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/command_families/solver/solver_evaluator.h"

namespace calvix::engine {

// SplitMix64: the one random stream of a run.
class SplitMix64 {
  public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed ^ 0x2545F4914F6CDD1Dull) {}
    std::uint64_t next() noexcept {
        state_ += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, 1).
    double uniform() noexcept { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

  private:
    std::uint64_t state_;
};

struct EvolutionaryOutcome {
    MethodOutcome outcome;
    bool stalled = false;
};

EvolutionaryOutcome solve_evolutionary(SolverEvaluator& ev, const SolverModel& model,
                                       const std::vector<double>& start,
                                       const std::vector<double>& lower,
                                       const std::vector<double>& upper,
                                       const std::vector<std::uint8_t>& integer);

}  // namespace calvix::engine
