#pragma once
// One editor row of the configuration-model console: a single value of a record, or one
// element of an array field. Edits write straight into the live record. The row holds
// only the state its window draws (texts, options, what is shown), so it is tested
// without a window.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/Config/ConfigModelManager.h"

namespace Quobix::Config {

// The widgets' state, as a window draws them.
struct ConsoleDropdown {
    std::vector<std::string> options;
    int value = 0;
    bool interactable = true;
    // New options; the selection goes back to the first.
    void Replace(std::vector<std::string> o) {
        options = std::move(o);
        value = 0;
    }
    void Clear() { Replace({}); }
};

struct ConsoleInput {
    enum class Content { Standard, Integer, Decimal };
    std::string text;
    Content content = Content::Standard;
    bool active = true;
};

// Array values of any element kind, element by element.
namespace ConsoleValues {
// The length of an array value (0 for none or a scalar).
size_t Length(const Reflection::Value& array);
// The element at `i`, none when outside.
Reflection::Value ElementAt(const Reflection::Value& array, size_t i);
// False when `element` is not of the array's element kind or `i` is outside.
bool SetElement(Reflection::Value& array, size_t i, const Reflection::Value& element);
// An array of kind `arrayType` of `length` default elements (0, 0.0, false, "" or none).
Reflection::Value MakeArray(Reflection::ValueType arrayType, size_t length);
// The array without the element at `i`.
Reflection::Value Without(const Reflection::Value& array, size_t i);
}  // namespace ConsoleValues

class ConfigModelConsoleField {
public:
    engine::Event<ConfigModelConsoleField*> OnRemoveRequest;

    ConsoleInput inputField;
    ConsoleDropdown dropdown;
    bool dropdownActive = false;
    std::string valueText;
    bool removeButtonActive = true;

    int Index() const { return _index; }
    void SetIndex(int i) { _index = i; }

    // Prepares the row for field `fieldInfo` of `item`; `index` is the element position of
    // an array field, -1 for a single value.
    void Init(Record item, const Reflection::MemberInfo* fieldInfo, int index);

    // The value edited: the field, or the element at Index of an array field.
    Reflection::Value GetValue() const;
    // A reference's id or "null"; any other value's text (invariant numbers, True/False).
    std::string GetValueString() const;
    // valueText <- GetValueString(); an empty text reads "(none)".
    void UpdateValue();

    // The input's text was edited (call after changing inputField.text).
    void OnInputFieldValueChanged();
    // The dropdown's selection was changed (call after changing dropdown.value).
    void OnDropdownValueChanged();
    void OnRemoveButtonClick();

    const Record& modelItem() const { return _modelItem; }
    const Reflection::MemberInfo* fieldInfo() const { return _fieldInfo; }
    bool isArrayType() const { return _isArrayType; }
    bool isIConfigModel() const { return _isIConfigModel; }
    Reflection::ValueType fieldInfoFinalType() const { return _fieldInfoFinalType; }
    const std::vector<Reflection::Value>& dropdownValues() const { return _dropdownValues; }

private:
    void Write(const Reflection::Value& value);

    int _index = -1;
    Record _modelItem;
    const Reflection::MemberInfo* _fieldInfo = nullptr;
    Reflection::ValueType _fieldInfoType = Reflection::ValueType::None;
    Reflection::ValueType _fieldInfoFinalType = Reflection::ValueType::None;
    bool _isArrayType = false;
    bool _isIConfigModel = false;
    std::vector<Reflection::Value> _dropdownValues;
};

}  // namespace Quobix::Config
