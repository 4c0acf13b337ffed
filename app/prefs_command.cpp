/*
 * Runs one settings command per call. It strips a leading path override, matches the command word
 * to an exact argument count and parses any value, and only then opens the store, so bad usage and
 * bad values return 2 with the file unopened. After opening, list and get print and return, while
 * the changing commands share one save at the end. Results go to out and errors to err.
 */
#include "app/prefs_command.h"

#include <filesystem>
#include <memory>

#include "platform/text/text_quote.h"
#include "platform/math/numbers.h"
#include "platform/store/entry_text.h"
#include "platform/store/settings_store.h"

namespace carpark {

namespace {

constexpr const char* kUsage =
    "usage: carpark prefs [--prefs PATH] list [--json]\n"
    "       carpark prefs [--prefs PATH] get KEY\n"
    "       carpark prefs [--prefs PATH] set KEY int|float|string VALUE\n"
    "       carpark prefs [--prefs PATH] delete KEY\n"
    "       carpark prefs [--prefs PATH] clear\n";

int Usage(std::ostream& err) {
    err << kUsage;
    return 2;
}

}  // namespace

int RunPrefsCommand(const std::vector<std::string>& argsIn, const std::string& pathIn, std::ostream& out,
                    std::ostream& err) {
    std::vector<std::string> args = argsIn;
    std::string path = pathIn;
    // Only the first position counts as the override. Both words are erased, so {"--prefs", "p",
    // "get", "k"} becomes {"get", "k"} and args[0] is the command from here on.
    if (!args.empty() && args[0] == "--prefs") {
        if (args.size() < 2 || args[1].empty()) return Usage(err);
        path = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty()) return Usage(err);
    // This refers into args, so args must not be changed while command is in use.
    const std::string& command = args[0];
    if (command == "help" || command == "--help" || command == "-h") {
        out << kUsage;
        return 0;
    }
    const bool json = command == "list" && args.size() == 2 && args[1] == "--json";
    // Counts include the command word, so `set KEY int 5` needs 4, and 0 marks an unknown command.
    // `list` with a second word other than --json still expects 1 and ends in the usage text.
    const size_t expected = command == "list"                         ? (json ? 2 : 1)
                            : command == "clear"                      ? 1
                            : command == "get" || command == "delete" ? 2
                            : command == "set"                        ? 4
                                                                      : 0;
    if (expected == 0) {
        err << "prefs: unknown command " << QuoteText(command) << "\n";
        return Usage(err);
    }
    if (args.size() != expected) return Usage(err);
    const std::string key = command == "list" || command == "clear" ? "" : args[1];

    // Check the input before touching the file.
    int intValue = 0;
    float floatValue = 0;
    if (command == "set") {
        const std::string& type = args[2];
        const std::string& text = args[3];
        if (key.empty()) {
            err << "prefs: the key must not be empty\n";
            return 2;
        }
        // The whole value must parse before the store is opened; the result is kept for the write
        // further down, and a string needs no check.
        if (type == "int") {
            if (auto v = ParseNumber<int>(text)) {
                intValue = *v;
            } else {
                err << "prefs: " << QuoteText(text) << " is not a 32-bit integer\n";
                return 2;
            }
        } else if (type == "float") {
            if (auto v = ParseNumber<float>(text)) {
                floatValue = *v;
            } else {
                err << "prefs: " << QuoteText(text) << " is not a finite 32-bit float\n";
                return 2;
            }
        } else if (type != "string") {
            err << "prefs: unknown type " << QuoteText(type) << " (int, float or string)\n";
            return Usage(err);
        }
    }

    // Only set makes a missing file: nothing can be deleted from it, and clearing it is done.
    std::error_code ec;
    // When exists() itself fails, it returns false and sets ec. Testing !ec keeps that case from
    // passing for a missing file, and the open below deals with it instead.
    if (path != ":memory:" && (command == "delete" || command == "clear") && !std::filesystem::exists(path, ec) &&
        !ec) {
        if (command == "clear") return 0;
        err << "prefs: no settings file at " << QuoteText(path) << "\n";
        return 1;
    }
    const bool reads = command == "list" || command == "get";
    std::string error;
    std::unique_ptr<SettingsStore> store = SettingsStore::OpenStrict(
        path, reads ? SettingsStore::Access::Read : SettingsStore::Access::Write, &error);
    if (!store) {
        err << "prefs: " << error << "\n";
        return 1;
    }

    if (command == "list") {
        if (json) {
            out << EntriesJson(store->All());
        } else {
            for (const SettingsStore::Entry& entry : store->All()) out << FormatEntry(entry) << '\n';
        }
        return 0;
    }
    // An absent key fails here, so deleting one never reaches the save.
    if (command == "get" || command == "delete") {
        if (!store->HasKey(key)) {
            err << "prefs: no key " << QuoteText(key) << " in " << QuoteText(path) << "\n";
            return 1;
        }
    }
    if (command == "get") {
        for (const SettingsStore::Entry& entry : store->All())
            if (entry.key == key) out << ValueText(entry) << '\n';
        return 0;
    }

    if (command == "set") {
        // The type was checked before opening, so the last branch can only be a string.
        const std::string& type = args[2];
        if (type == "int")
            store->SetInt(key, intValue);
        else if (type == "float")
            store->SetFloat(key, floatValue);
        else
            store->SetString(key, args[3]);
    } else if (command == "delete") {
        store->DeleteKey(key);
    } else {
        store->DeleteAll();
    }
    // A change counts as done only once it is saved, so a failed save gives exit code 1.
    if (!store->Save()) {
        err << "prefs: " << store->LastError() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace carpark
