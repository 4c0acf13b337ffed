#pragma once
// The cases of the text rules, shared by the native test (ICU) and the browser build's test (the
// browser's own Unicode): both must give these results.
#include <utility>

namespace carpark::unicode_cases {

inline constexpr std::pair<const char*, const char*> kUpper[] = {
    {"welcome", "WELCOME"},
    {"café", "CAFÉ"},
    {"straße", "STRASSE"},
    {"ß", "SS"},
    {"ärger", "ÄRGER"},
    {"δρόμος", "ΔΡΌΜΟΣ"},
    {"", ""},
    {"MiXeD 42", "MIXED 42"},
    {"i", "I"},                              // the root locale: no Turkish dotted capital
    {"\xC4\xB1", "I"},                       // dotless i
    {"\xC4\xB0", "\xC4\xB0"},                // the dotted capital I stays
    {"bad\xFFtail", "BAD\xEF\xBF\xBDTAIL"},  // a stray byte becomes U+FFFD
};

inline constexpr std::pair<const char*, const char*> kTrim[] = {
    {"  WELCOME ", "WELCOME"},
    {"\t\r\nA B\n", "A B"},  // inner spaces stay
    {"\xC2\xA0"
     "CODE"
     "\xE3\x80\x80",
     "CODE"},  // no-break and ideographic spaces
    {"\xE2\x80\x83"
     "X"
     "\xE2\x80\xA8",
     "X"},  // em space, line separator
    {"\xC2\x85"
     "NEL",
     "NEL"},  // next line is white space...
    {"\xEF\xBB\xBF"
     "BOM",
     "\xEF\xBB\xBF"
     "BOM"},  // ...a byte-order mark is not
    {"\xE2\x80\x8B"
     "ZW",
     "\xE2\x80\x8B"
     "ZW"},  // nor a zero-width space
    {"   ", ""},
    {"", ""},
    {"\xFF ", "\xFF"},  // bytes that are not text are kept
};

}  // namespace carpark::unicode_cases
