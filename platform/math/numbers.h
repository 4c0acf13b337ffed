#pragma once

// Rounding and the invariant number text: comma groups of three, a point for decimals, no
// dependence on the process locale. Non-finite values read "NaN", "Infinity", "-Infinity".

#include <optional>
#include <string>
#include <string_view>

namespace carpark {

// Nearest integer, halves to the even neighbour (0.5 → 0, 1.5 → 2, 2.5 → 2, -0.5 → -0).
double RoundHalfEven(double value);

// Nearest int, halves to even. Out-of-range values saturate at the int32 limits; NaN gives 0.
int RoundToInt(float value);
// 32-bit counts and balances stop at the ends of their range instead of wrapping.
int ClampToInt(long long value);
inline int AddSaturated(int a, long long b) { return ClampToInt(static_cast<long long>(a) + b); }
// Towards minus / plus infinity, saturating the same way.
int FloorToInt(float value);
int CeilToInt(float value);

// Rounded to an integer (halves to even) with comma groups: "1,234,567", "-1,234", "0".
// A negative value that rounds to zero reads "0".
std::string FormatN0(double value);

// Exactly `decimals` decimals (0..99), no grouping: FormatFixed(3.14159, 2) == "3.14". Ties in the
// exact binary value go to the even digit; a result of zero never carries a minus sign.
std::string FormatFixed(double value, int decimals);

// Comma groups: "1,234,567", "-1,234".
std::string FormatGrouped(long long value);

// At least two digits, zero-padded: "05", "00", "123", "-05".
std::string FormatTwoDigits(int value);

// Plain decimal: "1500", "-3".
std::string FormatInt(long long value);

// A float's default text: the shortest digits that read back as the same float, laid out as
// the .NET Core 3+ general format does. Plain notation while the decimal exponent e satisfies
// -5 < e < max(9, digit count); otherwise "dE+XX" / "d.dddE-XX" (sign always, at least two
// exponent digits). Examples: "0.3", "1", "-2.5", "10000000", "1E+09", "0.0001", "1E-05".
// Negative zero reads "-0".
std::string FormatFloat(float value);

// The same for doubles, with 15 in place of 9.
std::string FormatDouble(double value);

// A small subset of .NET custom numeric formats: literal text, then a number part made of
// '0' (digit, kept), '#' (digit, dropped when a leading/trailing zero), ',' and '.', then literal
// text. A comma between integer placeholders turns on groups of three; commas right before the
// point (or at the end of the integer part) divide the value by 1000 each. Decimals are the
// placeholders after the point; trailing '#' decimals are dropped when zero. Ties round to even.
// Literals may be quoted ('...' or "...") or escaped with '\'. A minus sign goes first.
// Examples: ("#,0", 1234) → "1,234"; ("#,##0", 0) → "0"; ("0.00", 3.14159) → "3.14";
// ("###,###", 0) → ""; ("#,0 $", 2000) → "2,000 $".
// The number part starts at the first unquoted 0, # or point.
// Not supported: sections (';'), percent, exponents, literals inside the number part.
std::string FormatCustom(double value, std::string_view pattern);

// Reads the whole of `text` as a number of type T (int, unsigned, long long, float or double):
// plain decimal ("12", "-0.5", "1e3"), no spaces, no '+', and a value that T holds: finite, not
// beyond its range (a float is 32 bits, so "1e39" fails), and for integers whole. Anything else
// gives nothing. The one reader of numbers typed by people: command line, play scripts, prefs.
template <class T>
std::optional<T> ParseNumber(std::string_view text);

}  // namespace carpark
