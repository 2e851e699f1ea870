#include "FloatBits.h"
#include "NumberScanner.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Loader;

// A text as the loader holds one: followed by exactly the zero bytes the
// scanners may read, so that a read beyond them is the sanitizer's finding.
class HeldText {
  public:
    explicit HeldText(const std::string &text) : Bytes(text.size() + std::size_t(Slack), '\0')
    {
        std::memcpy(Bytes.data(), text.data(), text.size());
    }
    const char *Data() const { return Bytes.data(); }
    std::int64_t Length() const { return std::int64_t(Bytes.size()) - Slack; }

  private:
    std::vector<char> Bytes;
};

float Strtof(const std::string &text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtof_l(text.c_str(), nullptr, cLocale);
}

struct Scanner {
    const char *Name;
    const char *(*Scan)(const char *, float &, RunIndex &);
};

// The inline scanner of the loader and the plain one it falls back on (the
// same function in a portable build): both must take the same texts.
const Scanner Scanners[] = {
    {"ScanNumber", [](const char *p, float &v, RunIndex &r) { return ScanNumber(p, v, r); }},
    {"ScanFloatPlainly", [](const char *p, float &v, RunIndex &r) { return ScanFloatPlainly(p, v, r); }},
};

// Scans `text` from its start: how many bytes the number took (-1 for none)
// and its value.
long Scan(const Scanner &scanner, const std::string &text, float &value)
{
    const HeldText held(text);
    RunIndex runs(held.Data(), held.Length());
    const char *end = scanner.Scan(held.Data(), value, runs);
    return end ? long(end - held.Data()) : -1;
}

// Texts with the length of the number that "%f" takes from them: the number
// is that prefix, converted as strtof converts it.
struct TextCase {
    std::string Text;
    long Taken; // -1: no number
};

TEST(NumberScanner, TakesTheLongestNumberAndRoundsAsStrtof)
{
    const std::string zeros(300, '0');
    const std::string nines(300, '9');
    const TextCase cases[] = {
        // the file's own layouts, signed and not
        {"12.50", 5},
        {"-999.99 ", 7},
        {"1.2340e+00", 10},
        {"-5.6780e-03 ", 11},
        {"+5.6780E-38", 11},
        {"9.9999e+38", 10},
        {"3.4028e+38", 10},
        {"1.0000e-45", 10},
        {"7.0000e-46", 10},
        // other shapes
        {"0", 1},
        {"-0", 2},
        {"+0.0", 4},
        {"7.", 2},
        {".5", 2},
        {"-.5e1", 5},
        {"1e5", 3},
        {"1E+5", 4},
        {"123456789", 9},
        {"12345678.12345678", 17},
        {"123456789012345678901234567890", 30},
        {"16777217", 8},
        {"1.000000059604644775390625", 26},
        {"1.00000005960464477539062500001", 31},
        {"3.40282356779733661637539395458142568448e38", 43},
        {"3.40282356779733661637539395458142568447e38", 43},
        {"1.17549435e-38", 14},
        {"1e-46", 5},
        {"1e39", 4},
        {"0e99999999999999999999", 22},
        {"1e" + nines, 2 + 300},
        {"1e-" + nines, 3 + 300},
        {"0." + zeros + "1", 2 + 300 + 1},
        {"1" + zeros, 301},
        {zeros + "1.5", 303},
        {"0." + zeros + "15e+300", 2 + 300 + 2 + 5},
        // where the number stops
        {"1.5e+", 3},
        {"1.5E", 3},
        {"2e-x", 1},
        {"1.5-2", 3},
        {"1.5.5", 3},
        {"1,5", 1},
        {"12abc", 2},
        {"1e5e5", 3},
        {"0x10", 1},
        {std::string("7\0"
                     "5",
                     3),
         1},
        // no number at all
        {"", -1},
        {"-", -1},
        {"+", -1},
        {".", -1},
        {"-.", -1},
        {".e1", -1},
        {"e5", -1},
        {"inf", -1},
        {"nan", -1},
        {"+-1", -1},
        {"x1", -1},
    };
    for (const Scanner &scanner : Scanners) {
        for (const TextCase &c : cases) {
            float value = 0;
            const long taken = Scan(scanner, c.Text, value);
            EXPECT_EQ(taken, c.Taken) << scanner.Name << " on '" << c.Text.substr(0, 40) << "'";
            if (c.Taken < 0 || taken != c.Taken) continue;
            const float expected = Strtof(c.Text.substr(0, std::size_t(c.Taken)));
            EXPECT_TRUE(SameBits(value, expected)) << scanner.Name << " on '" << c.Text.substr(0, 40)
                                                   << "': " << Hex(value) << ", strtof " << Hex(expected);
        }
    }
}

// Random texts of every shape, each followed by one of the bytes that end a
// number in a file, converted against strtof: halfway points between floats
// written with more or fewer digits, digits and a point anywhere, the file's
// layouts at any exponent, long digit strings.
TEST(NumberScanner, RandomTextsRoundAsStrtof)
{
    std::mt19937_64 random(31337);
    const char *const ends[] = {" ", "\r\n", "\t", "-", "x", ""};
    char number[512];
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        switch (random() % 5) {
        case 0: {
            float f;
            const std::uint32_t bits = std::uint32_t(random() % 0x7F7FFFFFu);
            std::memcpy(&f, &bits, sizeof f);
            const double halfway = (double(f) + double(std::nextafter(f, INFINITY))) / 2;
            std::snprintf(number, sizeof number, "%.*e", int(1 + random() % 30), halfway);
            text = number;
            break;
        }
        case 1: {
            const int length = 1 + int(random() % 24);
            for (int d = 0; d < length; ++d)
                text += char('0' + random() % 10);
            text.insert(random() % (text.size() + 1), ".");
            if (text == ".") text = "0";
            if (random() % 2) {
                text += random() % 2 ? 'e' : 'E';
                text += std::to_string(int(random() % 100) - 50);
            }
            break;
        }
        case 2:
            std::snprintf(number, sizeof number, random() % 2 ? "%12.4e" : "%7.2f",
                          double(std::int64_t(random() % 2000001) - 1000000) *
                              std::pow(10.0, int(random() % 100) - 50));
            text = number + std::strspn(number, " ");
            break;
        case 3:
            std::snprintf(number, sizeof number, "%.17g",
                          double(random() % (1ULL << 53)) * std::pow(10.0, -int(random() % 25)));
            text = number;
            break;
        default: {
            const int length = 20 + int(random() % 200);
            for (int d = 0; d < length; ++d)
                text += char('0' + random() % 10);
            const std::size_t point = random() % text.size();
            text = text.substr(0, point) + "." + text.substr(point);
            text += 'e';
            text += std::to_string(int(random() % 120) - 100 - length / 2);
            break;
        }
        }
        if (random() % 3 == 0 && text[0] != '-') text = (random() % 2 ? "-" : "+") + text;
        const float expected = Strtof(text);
        const std::string input = text + ends[random() % std::size(ends)];
        for (const Scanner &scanner : Scanners) {
            float value = 0;
            const long taken = Scan(scanner, input, value);
            ASSERT_EQ(taken, long(text.size())) << scanner.Name << " on '" << input << "'";
            ASSERT_TRUE(SameBits(value, expected))
                << scanner.Name << " on '" << text << "': " << Hex(value) << ", strtof " << Hex(expected);
        }
    }
}

// "%d": blanks, a sign, digits; beyond 32 bits the value saturates; no digit,
// no value.
TEST(NumberScanner, IntegersAsScanfTakesThem)
{
    struct IntCase {
        const char *Text;
        bool Read;
        long long Value;
    };
    const IntCase cases[] = {
        {"   5", true, 5},
        {"\t\r\n\v\f12", true, 12},
        {"-7x", true, -7},
        {"+3", true, 3},
        {"0012", true, 12},
        {"2147483647", true, INT_MAX},
        {"2147483648", true, INT_MAX},
        {"99999999999999999999999", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
        {"-2147483649", true, INT_MIN},
        {"  1 2", true, 1},
        {"", false, 0},
        {"    ", false, 0},
        {"+ 2", false, 0},
        {"-", false, 0},
        {"abc", false, 0},
        {".5", false, 0},
    };
    for (const IntCase &c : cases) {
        const HeldText held(c.Text);
        int value = 4242;
        EXPECT_EQ(ScanInt(held.Data(), value), c.Read) << "'" << c.Text << "'";
        EXPECT_EQ(value, c.Read ? int(c.Value) : 4242) << "'" << c.Text << "'";
    }
}

} // namespace
