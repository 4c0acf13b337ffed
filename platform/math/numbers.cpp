/*
 * Turns numbers into text, text into numbers, and floating values into ints. The fixed-point
 * formatters share one path: NonFinite answers NaN and infinities first, FixedDigits gives the
 * digits of the magnitude, Group adds commas where wanted, and the minus is settled only once
 * rounding is done. Default float and double text goes through ShortestText instead. Nothing here
 * keeps state between calls.
 */
#include "platform/math/numbers.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <type_traits>

namespace carpark {

namespace {

// Big enough for any double in fixed notation with up to 99 decimals (309 digits + 99 + sign).
constexpr int kMaxDecimals = 99;
constexpr size_t kBufferSize = 512;

// When this returns true, `out` already holds the finished text; otherwise `out` is untouched.
// Formatters call it first because the digit code needs finite input.
bool NonFinite(double value, std::string& out) {
    if (std::isnan(value)) {
        out = "NaN";
        return true;
    }
    if (std::isinf(value)) {
        out = value < 0 ? "-Infinity" : "Infinity";
        return true;
    }
    return false;
}

// Fixed notation of |value| with `decimals` decimals; ties of the exact binary value go to even.
std::string FixedDigits(double value, int decimals) {
    char buf[kBufferSize];
    // The error code goes unread, which holds only while `decimals` stays within kMaxDecimals: 309
    // digits, a point and 99 decimals make 409 characters. fabs drops the sign, so callers add it.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, decimals);
    return std::string(buf, res.ptr);
}

// A comma follows a digit when a non-zero multiple of three digits is still to come: in "1234567",
// after 1 (six left) and after 4 (three left). Expects bare digits, as a sign would be counted
// too.
std::string Group(std::string_view digits) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        out += digits[i];
        size_t remaining = digits.size() - i - 1;
        if (remaining > 0 && remaining % 3 == 0) out += ',';
    }
    return out;
}

// Also true for an empty string, which FormatCustom needs once a zero has lost its digits.
bool AllZero(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == '0' || c == '.' || c == ','; });
}

// NaN and both limits are handled before the cast, since casting a double that int cannot hold is
// undefined behaviour.
int SaturateToInt(double r) {
    if (std::isnan(r)) return 0;
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}

// Shortest round-trip digits laid out like the .NET general format; `precision` is the digit
// count below which plain notation is kept (9 for float, 15 for double).
template <class T>
std::string ShortestText(T value, int precision) {
    std::string special;
    if (NonFinite(static_cast<double>(value), special)) return special;
    char buf[64];
    // Scientific form separates digits from exponent: 1234.5 gives "1.2345e+03", so digits
    // "12345", exponent 3 and scale 4, laid out below as "1234.5".
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string_view text(buf, static_cast<size_t>(res.ptr - buf));

    bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    size_t ePos = text.find('e');
    std::string digits;
    for (char c : text.substr(0, ePos))
        if (c != '.') digits += c;
    int exponent = 0;
    std::string_view expText = text.substr(ePos + 1);
    if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

    const int count = static_cast<int>(digits.size());
    const int scale = exponent + 1;  // digits before the decimal point
    std::string out = negative ? "-" : "";
    // For a float, 1e8 has scale 9 and stays plain, while 1e9 has scale 10 and reads "1E+09". At
    // the small end 0.0001 has scale -3 and stays plain.
    if (scale > std::max(count, precision) || scale < -3) {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        int mag = std::abs(exponent);
        if (mag < 10) out += '0';
        out += std::to_string(mag);
    } else if (scale > 0) {
        for (int i = 0; i < scale; ++i) out += i < count ? digits[static_cast<size_t>(i)] : '0';
        if (count > scale) {
            out += '.';
            out.append(digits, static_cast<size_t>(scale));
        }
    } else {
        out += "0.";
        out.append(static_cast<size_t>(-scale), '0');
        out += digits;
    }
    return out;
}

}  // namespace

// Works from the distance to the floor, so negatives need no case of their own: -1.5 has the even
// floor -2 and stays there, 3.5 has the odd floor 3 and goes to 4.
double RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    double f = std::floor(value);
    double diff = value - f;  // exact for every finite double
    if (diff < 0.5) return f;
    if (diff > 0.5) return f + 1.0;
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

int ClampToInt(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

int RoundToInt(float value) { return SaturateToInt(RoundHalfEven(value)); }
int FloorToInt(float value) { return SaturateToInt(std::floor(static_cast<double>(value))); }
int CeilToInt(float value) { return SaturateToInt(std::ceil(static_cast<double>(value))); }

std::string FormatN0(double value) {
    std::string out;
    if (NonFinite(value, out)) return out;
    double r = RoundHalfEven(value);
    std::string digits = FixedDigits(r, 0);
    return (r < 0 ? "-" : "") + Group(digits);
}

std::string FormatFixed(double value, int decimals) {
    std::string out;
    if (NonFinite(value, out)) return out;
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    std::string digits = FixedDigits(value, decimals);
    // Tests the digits after rounding: -0.004 with two decimals gives "0.00" and gets no minus.
    return (value < 0 && !AllZero(digits) ? "-" : "") + digits;
}

std::string FormatGrouped(long long value) {
    // Negated as unsigned, because the magnitude of the lowest long long does not fit a long long.
    unsigned long long mag = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                       : static_cast<unsigned long long>(value);
    return (value < 0 ? "-" : "") + Group(std::to_string(mag));
}

std::string FormatTwoDigits(int value) {
    long long v = value;
    std::string digits = std::to_string(v < 0 ? -v : v);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return (v < 0 ? "-" : "") + digits;
}

std::string FormatInt(long long value) { return std::to_string(value); }

std::string FormatFloat(float value) { return ShortestText(value, 9); }
std::string FormatDouble(double value) { return ShortestText(value, 15); }

std::string FormatCustom(double value, std::string_view pattern) {
    std::string special;
    if (NonFinite(value, special)) return special;

    std::string prefix, suffix, intPart, fracPart;
    bool inNumber = false, numberDone = false, seenPoint = false;
    auto isNumberChar = [](char c) { return c == '0' || c == '#' || c == ',' || c == '.'; };
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        // The pattern splits into prefix, number part and suffix. The first character that cannot
        // belong to the number ends it for good and falls through to the literal code, so a later
        // 0 or # is plain text.
        if (!numberDone) {
            if (!inNumber && (c == '0' || c == '#' || c == '.')) inNumber = true;
            if (inNumber) {
                if (isNumberChar(c)) {
                    if (c == '.') {
                        seenPoint = true;  // a second point is ignored
                    } else if (seenPoint) {
                        if (c != ',') fracPart += c;
                    } else {
                        intPart += c;
                    }
                    continue;
                }
                numberDone = true;
            }
        }
        std::string& literal = numberDone ? suffix : prefix;
        if (c == '\'' || c == '"') {
            size_t end = pattern.find(c, i + 1);
            // An unclosed quote takes the rest of the pattern.
            if (end == std::string_view::npos) end = pattern.size();
            literal.append(pattern.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '\\' && i + 1 < pattern.size()) {
            literal += pattern[++i];
        } else {
            literal += c;
        }
    }
    if (!inNumber) return prefix;

    // Integer part: placeholders, grouping, scaling commas, minimum digits.
    size_t lastPlaceholder = intPart.find_last_of("0#");
    size_t firstPlaceholder = intPart.find_first_of("0#");
    int scaleCommas = 0;
    bool grouping = false;
    int minInt = 0;
    if (lastPlaceholder != std::string::npos) {
        // "0,," has two commas after its last placeholder, so the value is divided by a million.
        scaleCommas = static_cast<int>(intPart.size() - lastPlaceholder - 1);  // only commas follow
        // npos exceeds every index, so a pattern without a comma compares false.
        grouping = intPart.find(',', firstPlaceholder) < lastPlaceholder;
        size_t firstZero = intPart.find('0');
        // Every placeholder from the first 0 on demands a digit: "0##" shows 5 as "005".
        if (firstZero != std::string::npos)
            minInt = static_cast<int>(std::count_if(intPart.begin() + static_cast<long>(firstZero), intPart.end(),
                                                    [](char ch) { return ch == '0' || ch == '#'; }));
    }
    const int maxDec = std::min(static_cast<int>(fracPart.size()), kMaxDecimals);
    size_t lastZero = fracPart.rfind('0');
    // Decimals up to the last 0 must stay: "0.0#" gives maxDec 2 and minDec 1, so 1.5 goes from
    // "1.50" to "1.5".
    const int minDec = lastZero == std::string::npos ? 0 : static_cast<int>(std::min<size_t>(lastZero + 1, maxDec));

    double v = value;
    for (int i = 0; i < scaleCommas; ++i) v /= 1000.0;
    std::string digits = FixedDigits(v, maxDec);
    size_t point = digits.find('.');
    std::string intDigits = digits.substr(0, point);
    std::string fracDigits = point == std::string::npos ? "" : digits.substr(point + 1);

    // A zero loses all its digits here, and only the padding to minInt brings any back: "#" shows
    // nothing, "0" shows "0".
    intDigits.erase(0, std::min(intDigits.find_first_not_of('0'), intDigits.size()));
    if (static_cast<int>(intDigits.size()) < minInt) intDigits.insert(0, minInt - intDigits.size(), '0');
    while (static_cast<int>(fracDigits.size()) > minDec && fracDigits.back() == '0') fracDigits.pop_back();

    // Judged after scaling and rounding, so -0.4 under "0" reads "0".
    bool negative = value < 0 && !(AllZero(intDigits) && AllZero(fracDigits));
    std::string out = negative ? "-" : "";
    out += prefix;
    // Grouped after padding so that added zeros count: "0,000" shows 5 as "0,005".
    out += grouping ? Group(intDigits) : intDigits;
    if (!fracDigits.empty()) {
        out += '.';
        out += fracDigits;
    }
    out += suffix;
    return out;
}

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    // The p != end test rejects leftovers: reading "12.5" as int stops at the point and gives
    // nothing.
    if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return std::nullopt;  // "nan", "inf" and "infinity" read, but hold no amount
    return value;
}

// The header only declares the template, so a further type needs its own instantiation here.
template std::optional<int> ParseNumber<int>(std::string_view);
template std::optional<unsigned> ParseNumber<unsigned>(std::string_view);
template std::optional<long long> ParseNumber<long long>(std::string_view);
template std::optional<float> ParseNumber<float>(std::string_view);
template std::optional<double> ParseNumber<double>(std::string_view);

}  // namespace carpark
