/*
 * Edits a string from polled keys while focused and mirrors it into a Text and a placeholder.
 * Clicks and selection both lead to ActivateInputField, and the ways out of an edit all pass
 * through DeactivateInputField, so onEndEdit fires once per edit. Typed text goes through Validate
 * before it is stored, and Refresh turns the stored state into what is shown.
 */
#include "engine/ui/InputField.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Font.h"

namespace engine {

void InputField::Start() { Refresh(); }

void InputField::set_text(const std::string& t) {
    std::string v = characterLimit > 0 ? Validate("", t) : t;
    if (v == _text) return;
    _text = v;
    Refresh();
    // Raised only for a real change and after Refresh, so a listener finds the display already up
    // to date.
    onValueChanged.Invoke(_text);
}
// Stores the text as given: neither the limit nor the content type is applied, and no listener is
// called.
void InputField::SetTextWithoutNotify(const std::string& t) {
    _text = t;
    Refresh();
}

// Returns current plus the typed characters that pass. For DecimalNumber, "1." with "5.a2" typed
// gives "1.52": the second point and the letter are dropped.
std::string InputField::Validate(const std::string& current, const std::string& typed) const {
    std::string out = current;
    // Counts code points, not bytes, so an accented letter in one code point uses up one place of
    // the limit.
    size_t count = DecodeUtf8(current).size();
    for (uint32_t cp : DecodeUtf8(typed)) {
        if (characterLimit > 0 && static_cast<int>(count) >= characterLimit) break;
        if (cp < 0x20 || cp == 0x7F) continue;  // control characters never enter the text
        bool ok = true;
        switch (contentType) {
            case ContentType::IntegerNumber:
                // Testing `out` covers both the old text and what this call has accepted, so a
                // minus can only come first.
                ok = (cp >= '0' && cp <= '9') || (cp == '-' && out.empty());
                break;
            case ContentType::DecimalNumber:
                ok = (cp >= '0' && cp <= '9') || (cp == '-' && out.empty()) ||
                     (cp == '.' && out.find('.') == std::string::npos);
                break;
            // The range test must come first, as isalnum is undefined for values beyond a byte.
            // Name relies on the same order and lets every non-ASCII character through.
            case ContentType::Alphanumeric: ok = cp < 0x80 && std::isalnum(static_cast<int>(cp)); break;
            case ContentType::Name: ok = cp >= 0x80 || std::isalpha(static_cast<int>(cp)) || cp == ' ' || cp == '\''; break;
            default: break;
        }
        if (!ok) continue;
        AppendUtf8(out, cp);
        ++count;
    }
    return out;
}

void InputField::ActivateInputField() {
    if (_focused || !IsInteractable()) return;
    // Set before the selection changes, so an OnSelect raised by that change finds the field
    // focused and returns at once.
    _focused = true;
    _original = _text;
    _blink = 0;
    if (EventSystem::currentSelectedGameObject() != gameObject()) EventSystem::SetSelectedGameObject(gameObject());
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared first for the same reason: an OnDeselect raised below must not end the edit twice.
    _focused = false;
    Refresh();
    // If something else is already selected, that selection is left alone.
    if (EventSystem::currentSelectedGameObject() == gameObject()) EventSystem::SetSelectedGameObject(nullptr);
    onEndEdit.Invoke(_text);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }
void InputField::OnSelect(BaseEventData&) { ActivateInputField(); }
void InputField::OnDeselect(BaseEventData&) { DeactivateInputField(); }
void InputField::OnDisable() {
    Selectable::OnDisable();
    // Disabling the field in mid-edit still ends the edit and raises onEndEdit with the current
    // text.
    DeactivateInputField();
}

void InputField::Update() {
    if (!_focused) return;
    bool changed = false;
    // Handled before other keys, so text typed in the same frame is dropped. Listeners hear of the
    // restored value before the edit ends.
    if (Input::GetKeyDown(KeyCode::Escape)) {
        changed = _text != _original;
        _text = _original;
        if (changed) onValueChanged.Invoke(_text);
        DeactivateInputField();
        return;
    }
    if (Input::GetKeyDown(KeyCode::Backspace) && !_text.empty()) {
        // Removes a whole code point, since cutting one byte could leave broken UTF-8.
        auto cps = DecodeUtf8(_text);
        cps.pop_back();
        _text.clear();
        for (uint32_t cp : cps) AppendUtf8(_text, cp);
        changed = true;
    }
    const std::string& typed = Input::inputString();
    if (!typed.empty()) {
        std::string next = Validate(_text, typed);
        if (next != _text) {
            _text = next;
            changed = true;
        }
    }
    // At most one call per frame, even when Backspace and typing both changed the text.
    if (changed) onValueChanged.Invoke(_text);
    // Unscaled time keeps the caret blinking while the game's time scale is 0.
    _blink += Time::unscaledDeltaTime();
    Refresh();
    // Checked last, so characters typed in the same frame are part of the text given to onEndEdit.
    if (Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

void InputField::Refresh() {
    Text* t = textComponent.get();
    if (t) {
        std::string shown;
        if (contentType == ContentType::Password)
            shown.assign(DecodeUtf8(_text).size(), '*');
        else
            shown = _text;
        // A caret that blinks twice a second while editing.
        if (_focused && static_cast<int>(_blink * 2.f) % 2 == 0) shown += "|";
        t->set_supportRichText(false);  // typed "<" must not start a tag
        t->set_text(shown);
    }
    if (Graphic* p = placeholder.get()) p->gameObject()->SetActive(_text.empty() && !_focused);
}

}  // namespace engine
