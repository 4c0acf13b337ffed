#include "platform/ui/input_field.h"

namespace carpark {

std::string InputField::Limit(std::string text) const {
    if (characterLimit <= 0) return text;
    // Count UTF-8 characters so a limit never splits one.
    int chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // continuation byte
        if (chars == characterLimit) {
            text.resize(i);
            break;
        }
        ++chars;
    }
    return text;
}

void InputField::SetText(std::string text) {
    text = Limit(std::move(text));
    if (text == text_) return;
    text_ = std::move(text);
    std::string copy = text_;  // a listener may set the text again
    onValueChanged.Invoke(copy);
}

void InputField::SetTextWithoutNotify(std::string text) { text_ = Limit(std::move(text)); }

}  // namespace carpark
