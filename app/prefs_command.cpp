#include "app/prefs_command.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/math/numbers.h"
#include "platform/store/settings_store.h"

namespace carpark {

namespace {

constexpr const char* kUsage =
    "usage: carpark prefs [--prefs PATH] list\n"
    "       carpark prefs [--prefs PATH] get KEY\n"
    "       carpark prefs [--prefs PATH] set KEY int|float|string VALUE\n"
    "       carpark prefs [--prefs PATH] delete KEY\n"
    "       carpark prefs [--prefs PATH] clear\n";

int Usage(std::ostream& err) {
    err << kUsage;
    return 2;
}

// One entry per line, whatever the text holds.
std::string Escaped(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char buf[5];
                    std::snprintf(buf, sizeof buf, "\\x%02X", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

std::string ValueText(const SettingsStore::Entry& entry) {
    switch (entry.type) {
        case SettingsStore::Type::Int: return std::to_string(std::get<int>(entry.value));
        case SettingsStore::Type::Float: return FormatFloat(std::get<float>(entry.value));
        case SettingsStore::Type::String: return std::get<std::string>(entry.value);
    }
    return "";
}

}  // namespace

int RunPrefsCommand(const std::vector<std::string>& argsIn, const std::string& pathIn, std::ostream& out,
                    std::ostream& err) {
    std::vector<std::string> args = argsIn;
    std::string path = pathIn;
    if (!args.empty() && args[0] == "--prefs") {
        if (args.size() < 2 || args[1].empty()) return Usage(err);
        path = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty()) return Usage(err);
    const std::string& command = args[0];
    if (command == "help" || command == "--help" || command == "-h") {
        out << kUsage;
        return 0;
    }
    const size_t expected = command == "list" || command == "clear" ? 1
                            : command == "get" || command == "delete" ? 2
                            : command == "set"                      ? 4
                                                                    : 0;
    if (expected == 0) {
        err << "prefs: unknown command '" << command << "'\n";
        return Usage(err);
    }
    if (args.size() != expected) return Usage(err);

    // Check the value before touching the file.
    int intValue = 0;
    float floatValue = 0;
    if (command == "set") {
        const std::string& type = args[2];
        const std::string& text = args[3];
        if (type == "int") {
            if (auto v = ParseNumber<int>(text)) {
                intValue = *v;
            } else {
                err << "prefs: '" << text << "' is not a 32-bit integer\n";
                return 2;
            }
        } else if (type == "float") {
            if (auto v = ParseNumber<float>(text)) {
                floatValue = *v;
            } else {
                err << "prefs: '" << text << "' is not a finite 32-bit float\n";
                return 2;
            }
        } else if (type != "string") {
            err << "prefs: unknown type '" << type << "' (int, float or string)\n";
            return Usage(err);
        }
    }

    // A missing file reads as empty; only set creates it.
    std::error_code ec;
    const bool missing = path != ":memory:" && !std::filesystem::exists(path, ec) && !ec;
    std::unique_ptr<SettingsStore> store;
    if (missing && command != "set") {
        store = SettingsStore::OpenInMemory();
    } else {
        std::string error;
        store = SettingsStore::OpenStrict(path, true, &error);
        if (!store) {
            err << "prefs: " << error << "\n";
            return 1;
        }
    }

    if (command == "list") {
        for (const SettingsStore::Entry& entry : store->All())
            out << Escaped(entry.key) << ' ' << TypeName(entry.type) << ' ' << Escaped(ValueText(entry)) << '\n';
        return 0;
    }
    const std::string key = args.size() > 1 ? args[1] : "";
    if (command == "get" || command == "delete") {
        if (!store->HasKey(key)) {
            err << "prefs: no key '" << key << "' in '" << path << "'\n";
            return 1;
        }
    }
    if (command == "get") {
        for (const SettingsStore::Entry& entry : store->All())
            if (entry.key == key) out << ValueText(entry) << '\n';
        return 0;
    }

    if (command == "set") {
        const std::string& type = args[2];
        if (type == "int") store->SetInt(key, intValue);
        else if (type == "float") store->SetFloat(key, floatValue);
        else store->SetString(key, args[3]);
    } else if (command == "delete") {
        store->DeleteKey(key);
    } else {
        store->DeleteAll();
    }
    store->Save();
    if (!store->LastError().empty()) {
        err << "prefs: " << store->LastError() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace carpark
