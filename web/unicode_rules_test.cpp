// The text rules' cases in the browser build, under Node (the same Unicode as the browser's):
// prints "N passed, N failed" and exits 1 on any difference from ICU's results.
#include <cstdio>
#include <string>

#include "platform/text/unicode_text.h"
#include "tests/platform/core/unicode_cases.h"

int main() {
    int passed = 0, failed = 0;
    auto check = [&](const char* rule, const char* text, const std::string& got, const char* want) {
        if (got == want) {
            ++passed;
            return;
        }
        ++failed;
        std::printf("FAILED %s(\"%s\"): \"%s\", not \"%s\"\n", rule, text, got.c_str(), want);
    };
    for (auto [text, upper] : carpark::unicode_cases::kUpper)
        check("ToUpperUnicode", text, carpark::ToUpperUnicode(text), upper);
    for (auto [text, trimmed] : carpark::unicode_cases::kTrim)
        check("TrimUnicode", text, carpark::TrimUnicode(text), trimmed);
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed ? 1 : 0;
}
