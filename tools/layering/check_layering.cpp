// Reads every #include of the source tree and names each one that crosses the layers, and each
// empty per-frame hook (an empty override keeps its behaviour on the host's per-frame list for
// good, where leaving the hook out costs nothing): `check_layering ROOT` prints "file:line: ..."
// for each and fails when there is one.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "tools/layering/layering_rules.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: check_layering SOURCE_ROOT\n";
        return 2;
    }
    const fs::path root = argv[1];
    const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    const std::regex emptyHook(R"(\b(On(Frame|LateFrame|PhysicsStep))\(\)\s*(override|final)[^{;]*\{\s*\})");
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp" && ext != ".hpp" && ext != ".inc") continue;
        std::string rel = fs::relative(entry.path(), root).generic_string();
        if (!carpark::layering::LayerOf(rel).empty()) files.push_back(rel);
    }
    std::sort(files.begin(), files.end());
    int problems = 0;
    for (const std::string& rel : files) {
        std::ifstream in(root / rel);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (std::regex_search(line, m, emptyHook)) {
                std::cout << rel << ":" << number << ": an empty " << m[1].str()
                          << " override keeps the behaviour on the per-frame list: leave the hook out\n";
                ++problems;
                continue;
            }
            if (!std::regex_search(line, m, include)) continue;
            if (auto why = carpark::layering::Forbidden(rel, m[1].str())) {
                std::cout << rel << ":" << number << ": forbidden include \"" << m[1].str() << "\": " << *why << "\n";
                ++problems;
            }
        }
    }
    if (problems) {
        std::cout << problems << " problem(s) in " << files.size() << " files\n";
        return 1;
    }
    std::cout << "layering: " << files.size() << " files, every include within its layers, no empty frame hook\n";
    return 0;
}
