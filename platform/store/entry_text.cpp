/*
 * Turns saved entries into text: ValueText renders the bare value by its type tag, and the line
 * and JSON forms both build on it, adding the quotes each format needs.
 */
#include "platform/store/entry_text.h"

#include <cmath>

#include "platform/text/text_quote.h"
#include "platform/math/numbers.h"

namespace carpark {

// The type tag must match the alternative the variant holds, or std::get throws.
std::string ValueText(const SettingsStore::Entry& entry) {
    switch (entry.type) {
        case SettingsStore::Type::Int: return std::to_string(std::get<int>(entry.value));
        case SettingsStore::Type::Float: return FormatFloat(std::get<float>(entry.value));
        case SettingsStore::Type::String: return std::get<std::string>(entry.value);
    }
    return "";
}

std::string FormatEntry(const SettingsStore::Entry& entry) {
    std::string value = ValueText(entry);
    if (entry.type == SettingsStore::Type::String) value = QuoteText(value);
    return QuoteText(entry.key) + ' ' + TypeName(entry.type) + ' ' + value;
}

std::string EntriesJson(const std::vector<SettingsStore::Entry>& entries) {
    if (entries.empty()) return "{}\n";
    std::string out = "{\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        const SettingsStore::Entry& e = entries[i];
        std::string value = ValueText(e);
        // Only an int or a finite float goes out bare; NaN without quotes would break the JSON.
        const bool number = e.type == SettingsStore::Type::Int ||
                            (e.type == SettingsStore::Type::Float && std::isfinite(std::get<float>(e.value)));
        if (!number) value = QuoteText(value, QuoteStyle::Json);
        out += "  " + QuoteText(e.key, QuoteStyle::Json) + ": {\"type\": \"" + TypeName(e.type) +
               "\", \"value\": " + value + "}";
        // JSON allows no trailing comma: of two entries, the first ends in a comma and a line
        // break, the second in the line break alone.
        out += i + 1 < entries.size() ? ",\n" : "\n";
    }
    out += "}\n";
    return out;
}

}  // namespace carpark
