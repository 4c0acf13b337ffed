#pragma once
// A one-line text field the player types into.
#include <string>

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace carpark {

class InputField : public Selectable {
public:
    Event<const std::string&> onValueChanged;  // every real change of the text
    Event<const std::string&> onEndEdit;       // the player finished editing (the host raises it)

    int characterLimit = 0;  // characters (not bytes); 0 = no limit

    const std::string& text() const { return text_; }
    // Cuts the text to characterLimit; notifies only when the text changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    // The text cut to characterLimit, whole characters kept.
    std::string Limit(std::string text) const;

private:
    std::string text_;
};

}  // namespace carpark
