#include "TAxisTicks.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "NumberText.h"

namespace {

String Trimmed(String Text)
{
    // Trailing zeros after the separator and a bare separator go.
    if (Text.find('.') == String::npos) return Text;
    while (Text.back() == '0')
        Text.pop_back();
    if (Text.back() == '.') Text.pop_back();
    return Text;
}

int DecimalExponent(long double Value)
{
    return static_cast<int>(std::floor(std::log10(std::fabs(Value))));
}

// Labels switch to exponent form where fixed digits would get long.
bool WantsExponent(long double Low, long double High)
{
    const long double largest = std::max(std::fabs(Low), std::fabs(High));
    return largest >= 1e7L || largest < 1e-4L;
}

} // namespace

String TAxisTicks::Label(long double Value, int StepExponent, bool Exponent)
{
    char text[160];
    if (Value == 0) return "0";
    if (!Exponent) {
        const int decimals = std::clamp(-StepExponent, 0, 60);
        const auto end =
            std::to_chars(text, text + sizeof text, Value, std::chars_format::fixed, decimals).ptr;
        String label = Trimmed(String(text, end));
        return label == "-0" ? String("0") : WithDecimalSeparator(label);
    }
    // As many significant digits as reach down to the step's power of ten.
    const int digits = std::clamp(DecimalExponent(Value) - StepExponent + 1, 1, 40);
    const auto end =
        std::to_chars(text, text + sizeof text, Value, std::chars_format::scientific, digits - 1).ptr;
    const String full(text, end);
    const auto e = full.find('e');
    String label = Trimmed(full.substr(0, e)) + "E";
    const String power = full.substr(e + 1);
    int exponent = 0;
    std::from_chars(power.data() + (power[0] == '+' ? 1 : 0), power.data() + power.size(), exponent);
    return WithDecimalSeparator(label) + std::to_string(exponent);
}

TAxisTicks TAxisTicks::Choose(long double Low, long double High)
{
    TAxisTicks ticks;
    if (!std::isfinite(Low) || !std::isfinite(High)) return ticks;
    if (Low > High) std::swap(Low, High);
    const bool exponent = WantsExponent(Low, High);
    if (Low == High) {
        ticks.Values.push_back(Low);
        ticks.Labels.push_back(Label(Low, Low == 0 ? 0 : DecimalExponent(Low) - 6, exponent));
        return ticks;
    }
    const long double range = High - Low;
    if (!std::isfinite(range)) return ticks;
    // The widest step that still gives 4 marks, so that labels have room.
    // Steps shrink by at most 2.5 from one to the next, so the first with at
    // least 4 marks has no more than 10.
    const int base = DecimalExponent(range);
    for (int n = base; n >= base - 2; --n) {
        for (const int mantissa : {5, 2, 1}) {
            const long double step = mantissa * std::pow(10.0L, n);
            const long double first = std::ceil(Low / step), last = std::floor(High / step);
            if (last - first + 1 < 4 || last - first + 1 > 12) continue;
            // Marks so far out that counting them in extended precision stalls.
            if (!(first + 1 > first)) return TAxisTicks{};
            TAxisTicks candidate;
            candidate.Step = step;
            for (long double k = first; k <= last; ++k) {
                const long double value = k * step;
                // Rounding in the quotient can put an end mark just outside.
                if (value < Low || value > High) continue;
                // Beyond extended precision neighbours fall together.
                if (!candidate.Values.empty() && !(value > candidate.Values.back())) return TAxisTicks{};
                candidate.Values.push_back(value);
                candidate.Labels.push_back(Label(value, n, exponent));
            }
            if (candidate.Values.size() < 4 || candidate.Values.size() > 10) continue;
            for (std::size_t i = 1; i < candidate.Labels.size(); ++i)
                if (candidate.Labels[i] == candidate.Labels[i - 1]) return TAxisTicks{};
            return candidate;
        }
    }
    return TAxisTicks{};
}
