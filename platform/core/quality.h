#pragma once
// The build's table of quality levels; level 0 is the lowest.
#include <string>
#include <vector>

namespace carpark {

struct Quality {
    std::vector<std::string> names{"Low", "Medium", "High"};
    int level = 2;
    bool lastChangeAppliedExpensive = false;
    int changes = 0;

    void SetQualityLevel(int index, bool applyExpensiveChanges) {
        if (index < 0 || index >= static_cast<int>(names.size())) return;
        level = index;
        lastChangeAppliedExpensive = applyExpensiveChanges;
        ++changes;
    }
};

}  // namespace carpark
