#include "TLogTicks.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "NumberText.h"

namespace {

constexpr std::size_t Fewest = 3, Most = 10;

// Marks M x 10^K for every K where K % Every == 0 and M among Mantissas,
// inside Low..High, in order; stops early once there are more than Most.
TAxisTicks Marks(long double Low, long double High, std::initializer_list<int> Mantissas, int Every)
{
    TAxisTicks ticks;
    const int first = static_cast<int>(std::floor(std::log10(Low)));
    const int last = static_cast<int>(std::floor(std::log10(High)));
    for (int k = first; k <= last; ++k) {
        if (k % Every != 0) continue;
        const long double power = std::pow(10.0L, k);
        for (const int m : Mantissas) {
            const long double value = m * power;
            if (value < Low || value > High) continue;
            ticks.Values.push_back(value);
            ticks.Labels.push_back(TLogTicks::Label(m, k));
            if (ticks.Values.size() > Most) return ticks;
        }
    }
    return ticks;
}

bool Fits(const TAxisTicks &Ticks)
{
    return Ticks.Values.size() >= Fewest && Ticks.Values.size() <= Most;
}

} // namespace

String TLogTicks::Label(int Mantissa, int Exponent)
{
    if (Exponent >= 0 && Exponent <= 3) return std::to_string(Mantissa) + String(std::size_t(Exponent), '0');
    if (Exponent < 0 && Exponent >= -2)
        return WithDecimalSeparator("0." + String(std::size_t(-Exponent - 1), '0') +
                                    std::to_string(Mantissa));
    return std::to_string(Mantissa) + "e" + std::to_string(Exponent);
}

TAxisTicks TLogTicks::Choose(long double Low, long double High)
{
    if (Low > High) std::swap(Low, High);
    if (!(Low > 0) || !std::isfinite(High)) return {};
    if (TAxisTicks ticks = Marks(Low, High, {1, 2, 5}, 1); Fits(ticks)) return ticks;
    const long double decades = std::log10(High) - std::log10(Low);
    if (decades >= 1) {
        // Every decade, or every 2nd, 5th, 10th, 20th... one.
        for (int power = 1; power <= 100000000; power *= 10)
            for (const int step : {1, 2, 5})
                if (TAxisTicks ticks = Marks(Low, High, {1}, step * power); ticks.Values.size() <= Most)
                    return ticks.Values.size() >= 2 ? ticks : TAxisTicks{};
        return {};
    }
    if (TAxisTicks ticks = Marks(Low, High, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 1); Fits(ticks)) return ticks;
    return TAxisTicks::Choose(Low, High);
}
