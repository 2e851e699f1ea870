// tarnell-gen: writes a data file of the fixed layout that Tarnell reads.
//
//   tarnell-gen [--records N] [--rows N] [--columns N] [--family damped|poly|noise] [--seed S] OUTPUT
//   tarnell-gen --help
//
// The layout is DataFileLayout's: a header of two text lines, the counts, then
// the records with a gap line after every record but the last. The values suit the
// default view: abscissae from 0 to 750, values around 1e-3, which the plot
// scales by 3e5 into its 500 pixels.

#include "DataFileLayout.h"
#include "ToolArguments.h"
#include "ToolRandom.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;

using Random = ToolRandom;
[[noreturn]] void Fail(const std::string &message)
{
    ToolArguments::Fail(message);
}

enum class Family { Damped, Poly, Noise };

struct Options {
    long long Records = 3;
    long long Rows = 100;
    long long Columns = 4;
    Family Kind = Family::Damped;
    std::uint64_t Seed = 1;
    std::string Output;
};

const char *const UsageText =
    "Usage: tarnell-gen [OPTION...] OUTPUT\n"
    "Writes a data file of the layout Tarnell reads, with curves that suit its default view.\n"
    "\n"
    "  --records N      records in the file (default 3)\n"
    "  --rows N         rows per record, 1 to 9999 (default 100)\n"
    "  --columns N      value columns per row, 1 to 8 (default 4)\n"
    "  --family F       damped (oscillations), poly (polynomials) or noise (default damped)\n"
    "  --seed S         seed of the values; the same seed writes the same file (default 1)\n"
    "  -h, --help       print this help and exit\n"
    "\n"
    "'--' ends the options, for an OUTPUT whose name starts with '-'.\n";

// A command line it cannot follow: what is wrong, then how to use it.
[[noreturn]] void Refuse(const std::string &message)
{
    std::fprintf(stderr, "%s: %s\n%s", ToolArguments::ToolName, message.c_str(), UsageText);
    std::exit(2);
}

Options ParseOptions(int argc, char **argv)
{
    Options options;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (!optionsEnd && argument == "--") {
            optionsEnd = true;
        } else if (!optionsEnd && (argument == "-h" || argument == "--help")) {
            std::fputs(UsageText, stdout);
            std::exit(0);
        } else if (!optionsEnd && argument.size() > 1 && argument[0] == '-') {
            const bool known = argument == "--records" || argument == "--rows" || argument == "--columns" ||
                               argument == "--seed" || argument == "--family";
            if (!known) Refuse("unknown option " + argument);
            if (i + 1 >= argc) Refuse(argument + " needs a value");
            const char *value = argv[++i];
            if (argument == "--records")
                options.Records = ToolArguments::Number("--records", value, 1, 100000000);
            else if (argument == "--rows") // "%4d"
                options.Rows = ToolArguments::Number("--rows", value, 1, 9999);
            else if (argument == "--columns") // value columns; with the abscissa "%2d", which must
                // keep a leading blank: two digits would run on from the row count
                options.Columns = ToolArguments::Number("--columns", value, 1, 8);
            else if (argument == "--seed")
                options.Seed = std::uint64_t(ToolArguments::Number("--seed", value, 0, INT64_MAX));
            else {
                const std::string family = value;
                if (family == "damped")
                    options.Kind = Family::Damped;
                else if (family == "poly")
                    options.Kind = Family::Poly;
                else if (family == "noise")
                    options.Kind = Family::Noise;
                else
                    Fail("unknown family '" + family + "' (damped, poly or noise)");
            }
        } else if (options.Output.empty()) {
            options.Output = argument;
        } else {
            Refuse("one OUTPUT only, not also " + argument);
        }
    }
    if (options.Output.empty()) Refuse("no OUTPUT file named");
    return options;
}

const char *FamilyName(Family family)
{
    switch (family) {
    case Family::Damped:
        return "damped oscillations";
    case Family::Poly:
        return "polynomials";
    case Family::Noise:
        return "noise";
    }
    return "";
}

// The values of one curve of one record, one per row.
class Curve {
  public:
    Curve(Family family, Random &random) : Kind(family)
    {
        switch (Kind) {
        case Family::Damped:
            Amplitude = 6e-4 * (0.6 + 0.4 * random.Uniform());
            Decay = 150.0 + 350.0 * random.Uniform();
            Frequency = 2.0 * Pi / (60.0 + 140.0 * random.Uniform());
            Phase = 2.0 * Pi * random.Uniform();
            break;
        case Family::Poly: {
            // A Bernstein polynomial stays within the hull of its control values.
            const int degree = 1 + int(random.Next() % 4);
            for (int i = 0; i <= degree; ++i)
                Control.push_back(1e-4 + 1.4e-3 * random.Uniform());
            break;
        }
        case Family::Noise:
            Level = 5e-4 + 6e-4 * random.Uniform();
            Spread = 5e-5 + 1.5e-4 * random.Uniform();
            break;
        }
    }

    // t runs from 0 to 1 over the record, x is the abscissa.
    double At(double t, double x, Random &random) const
    {
        switch (Kind) {
        case Family::Damped:
            return 8e-4 + Amplitude * std::exp(-x / Decay) * std::cos(Frequency * x + Phase);
        case Family::Poly: {
            const int degree = int(Control.size()) - 1;
            double sum = 0.0;
            double binomial = 1.0;
            for (int i = 0; i <= degree; ++i) {
                sum += Control[i] * binomial * std::pow(t, i) * std::pow(1.0 - t, degree - i);
                binomial = binomial * (degree - i) / (i + 1);
            }
            return sum;
        }
        case Family::Noise:
            return Level + Spread * random.Gaussian();
        }
        return 0.0;
    }

  private:
    Family Kind;
    double Amplitude = 0, Decay = 1, Frequency = 0, Phase = 0;
    std::vector<double> Control;
    double Level = 0, Spread = 0;
};

std::string Header(const Options &options)
{
    return DataFileLayout::Header(
        "Tarnell sample data: " + std::string(FamilyName(options.Kind)) + "\r\n" +
            std::to_string(options.Records) + " records of " + std::to_string(options.Rows) + " rows, " +
            std::to_string(options.Columns) + " value columns, seed " + std::to_string(options.Seed),
        options.Rows, options.Columns + 1);
}

void Write(std::FILE *file, const Options &options)
{
    std::string text = Header(options);
    Random random(options.Seed);
    const double step = 750.0 / double(options.Rows);
    std::vector<Curve> curves;
    std::vector<double> values;
    for (long long n = 1; n <= options.Records; ++n) {
        curves.clear();
        for (long long k = 0; k < options.Columns; ++k)
            curves.emplace_back(options.Kind, random);
        for (long long j = 0; j < options.Rows; ++j) {
            const double x = double(j) * step;
            const double t = options.Rows > 1 ? double(j) / double(options.Rows - 1) : 0.0;
            values.clear();
            for (const Curve &curve : curves)
                values.push_back(curve.At(t, x, random));
            DataFileLayout::AppendRow(text, x, values.data(), values.size());
        }
        if (n < options.Records) text += DataFileLayout::GapLine("-- end of record " + std::to_string(n));
        std::fwrite(text.data(), 1, text.size(), file);
        text.clear();
    }
}

} // namespace

int main(int argc, char **argv)
{
    ToolArguments::ToolName = "tarnell-gen";
    const Options options = ParseOptions(argc, argv);
    std::FILE *file = std::fopen(options.Output.c_str(), "wb");
    if (!file) Fail("cannot create " + options.Output + ": " + std::strerror(errno));
    Write(file, options);
    const bool failed = std::ferror(file) != 0;
    if (std::fclose(file) != 0 || failed)
        Fail("cannot write " + options.Output + ": " + std::strerror(errno));
    return 0;
}
