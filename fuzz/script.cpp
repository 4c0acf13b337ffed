// Play-script text from anywhere: the parser never crashes, and its complaint is one short line
// that names a line of the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/play_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<carpark::ScriptCommand> commands;
    std::string error;
    if (carpark::ParseScript(text, &commands, &error)) {
        for (size_t i = 1; i < commands.size(); ++i)
            if (commands[i].line <= commands[i - 1].line) std::abort();
    } else if (error.rfind("line ", 0) != 0 || error.find('\n') != std::string::npos || error.size() > 200) {
        std::abort();
    }
    return 0;
}
