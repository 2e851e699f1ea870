#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

// splitmix64: small, and the same sequence on every platform for a seed, so
// that a seed names one data file or one session for good.
class ToolRandom {
  public:
    explicit ToolRandom(std::uint64_t Seed) : State(Seed) {}
    std::uint64_t Next()
    {
        std::uint64_t z = (State += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // [0, 1)
    double Uniform() { return double(Next() >> 11) * 0x1p-53; }
    double Gaussian()
    {
        const double u = 1.0 - Uniform(); // (0, 1]
        return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * 3.14159265358979323846 * Uniform());
    }
    // Uniform in [Low, High].
    long long Between(long long Low, long long High)
    {
        return Low + static_cast<long long>(Next() % static_cast<std::uint64_t>(High - Low + 1));
    }
    bool Chance(int Percent) { return Between(1, 100) <= Percent; }
    template <class T> const T &Pick(const std::vector<T> &Items)
    {
        return Items[static_cast<std::size_t>(Between(0, static_cast<long long>(Items.size()) - 1))];
    }

  private:
    std::uint64_t State;
};
