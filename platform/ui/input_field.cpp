#include "platform/ui/input_field.h"

#include "platform/text/utf8.h"

namespace carpark {

std::string InputField::Limit(std::string text) const {
    if (characterLimit <= 0) return text;
    // Count UTF-8 characters so a limit never splits one.
    text.resize(Utf8PrefixBytes(text, static_cast<size_t>(characterLimit)));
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
