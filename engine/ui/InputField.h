#pragma once
// A one-line text entry: a click focuses it, typed text (Input::inputString) is added,
// Backspace removes the last character, Return (or a press elsewhere) ends the edit
// and raises onEndEdit; Escape restores the text it had when focused, then ends.
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler, public IDeselectHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, Password };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0: no limit (in characters)
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return _text; }
    void set_text(const std::string& t);
    void SetTextWithoutNotify(const std::string& t);
    bool isFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    std::string Validate(const std::string& current, const std::string& typed) const;
    void Refresh();
    std::string _text;
    std::string _original;
    bool _focused = false;
    float _blink = 0;
};

}  // namespace engine
