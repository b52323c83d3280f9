/*
 * Lets one record field, or one element of an array field, be shown and edited as text or as a
 * choice. Init binds the row to its field and picks the widget: a dropdown for booleans and
 * config-model references, a text input for everything else. An edit arrives through a change
 * handler, goes into the live record through Write, and is read back by UpdateValue, so valueText
 * shows what the record holds rather than what was typed. The ConsoleValues helpers let that code
 * treat all array kinds alike by visiting the value's current alternative.
 */
#include "game/tools/ConfigModelConsoleField.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "game/Config/ConfigUtils.h"
#include "game/Config/Reflection/Reflection.h"

namespace Quobix::Config {

using Reflection::Object;
using Reflection::Value;
using Reflection::ValueType;

namespace ConsoleValues {

// An array is recognised by having size(). std::string has it too and is shut out by name, so a
// text of five characters has length 0 here, as any scalar does.
size_t Length(const Value& array) {
    return std::visit(
        [](const auto& v) -> size_t {
            using V = std::decay_t<decltype(v)>;
            if constexpr (requires { v.size(); } && !std::is_same_v<V, std::string>) return v.size();
            else return 0;
        },
        array);
}

Value ElementAt(const Value& array, size_t i) {
    return std::visit(
        [i](const auto& v) -> Value {
            using V = std::decay_t<decltype(v)>;
            if constexpr (requires { v.size(); } && !std::is_same_v<V, std::string>) {
                if (i >= v.size()) return Value();
                // std::vector<bool> hands out a proxy for a packed bit, so the cast makes a real
                // bool before the Value is built.
                if constexpr (std::is_same_v<V, std::vector<bool>>) return Value(static_cast<bool>(v[i]));
                else return Value(v[i]);
            } else {
                return Value();
            }
        },
        array);
}

// Changes the array in place and leaves it untouched whenever it returns false.
bool SetElement(Value& array, size_t i, const Value& element) {
    return std::visit(
        [&](auto& v) -> bool {
            using V = std::decay_t<decltype(v)>;
            if constexpr (requires { v.size(); } && !std::is_same_v<V, std::string>) {
                using E = typename V::value_type;
                if (i >= v.size()) return false;
                // None arrives as monostate, which a vector of Object cannot hold, so it is stored
                // as a null reference. In arrays of other kinds none fails the type test below.
                if constexpr (std::is_same_v<E, Object>) {
                    if (std::holds_alternative<std::monostate>(element)) {
                        v[i] = nullptr;
                        return true;
                    }
                }
                // The kinds must match exactly: an int offered to a float array is refused, not
                // converted.
                const E* e = std::get_if<E>(&element);
                if (!e) return false;
                v[i] = *e;
                return true;
            } else {
                return false;
            }
        },
        array);
}

Value MakeArray(ValueType arrayType, size_t length) {
    switch (arrayType) {
        case ValueType::BoolArray: return Value(std::vector<bool>(length, false));
        case ValueType::IntArray: return Value(std::vector<int>(length, 0));
        case ValueType::FloatArray: return Value(std::vector<float>(length, 0.f));
        case ValueType::StringArray: return Value(std::vector<std::string>(length));
        case ValueType::ObjectArray: return Value(std::vector<Object>(length));
        // A kind that is not an array gives none rather than an empty array.
        default: return Value();
    }
}

Value Without(const Value& array, size_t i) {
    return std::visit(
        [i](const auto& v) -> Value {
            using V = std::decay_t<decltype(v)>;
            if constexpr (requires { v.size(); } && !std::is_same_v<V, std::string>) {
                // The result keeps the array's kind even when its last element is left out. An
                // index outside gives a full copy.
                V out;
                for (size_t k = 0; k < v.size(); ++k)
                    if (k != i) out.push_back(v[k]);
                return Value(std::move(out));
            } else {
                return Value();
            }
        },
        array);
}

}  // namespace ConsoleValues

namespace {
// Empty text counts as blank, since all_of is true over nothing. The unsigned char parameter
// matters because isspace is undefined for negative char values.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Serves only to find the current value among the dropdown's choices, so it compares booleans and
// references. Two equal ints or strings would come out as different.
bool SameValue(const Value& a, const Value& b) {
    if (const auto* x = std::get_if<bool>(&a)) {
        const auto* y = std::get_if<bool>(&b);
        return y && *x == *y;
    }
    // Records by identity; none matches none.
    const Object* x = std::get_if<Object>(&a);
    const Object* y = std::get_if<Object>(&b);
    // None has two forms, monostate and an Object holding null. Both count as the same, so an
    // unset reference finds the "null" option.
    const bool aNone = std::holds_alternative<std::monostate>(a) || (x && !*x);
    const bool bNone = std::holds_alternative<std::monostate>(b) || (y && !*y);
    if (aNone || bNone) return aNone && bNone;
    return x && y && x->get() == y->get();
}
}  // namespace

// The item, field, index and type flags must be set before anything below, because GetValue and
// GetValueString read them to fill the widgets.
void ConfigModelConsoleField::Init(Record item, const Reflection::MemberInfo* fieldInfo, int index) {
    _index = index;
    _modelItem = std::move(item);
    _fieldInfo = fieldInfo;
    _fieldInfoType = fieldInfo ? fieldInfo->type : ValueType::None;
    _isArrayType = Reflection::IsArray(_fieldInfoType);
    _fieldInfoFinalType = _isArrayType ? Reflection::ElementType(_fieldInfoType) : _fieldInfoType;
    _isIConfigModel = ConfigUtils::IsIConfigModelAssignableFromType(_fieldInfoFinalType);
    // Removal applies to an array element; a single value has nothing to take out.
    if (!_isArrayType) removeButtonActive = false;

    // _dropdownValues and the option texts run in parallel: position i in one belongs to position
    // i in the other. OnDropdownValueChanged relies on it, so add to both or to neither.
    _dropdownValues.clear();
    if (_fieldInfoFinalType == ValueType::Bool || _isIConfigModel) {
        inputField.active = false;
        dropdownActive = true;
        std::vector<std::string> options;
        if (_fieldInfoFinalType == ValueType::Bool) {
            _dropdownValues = {Value(true), Value(false)};
            options = {"true", "false"};
        } else {
            // Only a single reference may be empty; an array holds records.
            if (!_isArrayType) {
                _dropdownValues.emplace_back(Object());
                options.emplace_back("null");
            }
            if (fieldInfo && fieldInfo->elementType)
                if (auto table = ConfigModelManager::GetConfigModel(*fieldInfo->elementType))
                    for (const Record& r : table->rows()) {
                        _dropdownValues.emplace_back(Object(r));
                        options.push_back(r->Id());
                    }
        }
        // Replace sets the selection back to 0, so the current value has to be looked up
        // afterwards. If no choice matches, the first option stays selected.
        dropdown.Replace(std::move(options));
        const Value current = GetValue();
        for (size_t i = 0; i < _dropdownValues.size(); ++i)
            if (SameValue(_dropdownValues[i], current)) {
                dropdown.value = static_cast<int>(i);
                break;
            }
    } else {
        inputField.active = true;
        dropdownActive = false;
        if (_fieldInfoFinalType == ValueType::Int) inputField.content = ConsoleInput::Content::Integer;
        else if (_fieldInfoFinalType == ValueType::Float) inputField.content = ConsoleInput::Content::Decimal;
        else if (_fieldInfoFinalType == ValueType::String) inputField.content = ConsoleInput::Content::Standard;
        inputField.text = GetValueString();
    }
    UpdateValue();
}

Value ConfigModelConsoleField::GetValue() const {
    if (!_modelItem || !_fieldInfo) return Value();
    Value v = _fieldInfo->get(*_modelItem);
    // A negative index becomes SIZE_MAX, which lies outside any array, so ElementAt answers none
    // instead of reading a wrapped position.
    if (_isArrayType) return ConsoleValues::ElementAt(v, _index < 0 ? SIZE_MAX : static_cast<size_t>(_index));
    return v;
}

std::string ConfigModelConsoleField::GetValueString() const {
    const Value v = GetValue();
    if (_isIConfigModel) {
        const Object* o = std::get_if<Object>(&v);
        if (!o || !*o) return "null";
        // A reference to something that is not a config model has no id to show and reads "null"
        // as well.
        if (const auto* record = dynamic_cast<const Model::IConfigModel*>(o->get())) return record->Id();
        return "null";
    }
    return Reflection::Reflection::ToText(v);
}

void ConfigModelConsoleField::UpdateValue() {
    valueText = GetValueString();
    // Only strings get the placeholder. It goes into valueText alone, so the input field stays
    // empty and "(none)" is not written back.
    if (valueText.empty() && _fieldInfoFinalType == ValueType::String) valueText = "(none)";
}

void ConfigModelConsoleField::Write(const Value& value) {
    if (!_modelItem || !_fieldInfo) return;
    if (_isArrayType) {
        // An array is written by reading it whole, replacing one element and setting it whole
        // again. If the index is outside or the kind differs, set is not called and the record
        // keeps its array.
        Value array = _fieldInfo->get(*_modelItem);
        if (_index < 0 || !ConsoleValues::SetElement(array, static_cast<size_t>(_index), value)) return;
        _fieldInfo->set(*_modelItem, array);
    } else {
        _fieldInfo->set(*_modelItem, value);
    }
}

void ConfigModelConsoleField::OnInputFieldValueChanged() {
    const bool number = _fieldInfoFinalType == ValueType::Int || _fieldInfoFinalType == ValueType::Float;
    // A blank number reads 0.
    const std::string text = number && Blank(inputField.text) ? std::string(1, '0') : inputField.text;
    auto value = Reflection::Reflection::Convert(Value(text), _fieldInfoFinalType);
    // On a failed conversion the record and valueText keep their former value; the rejected text
    // stays in the input.
    if (!value) {
        std::string message = "[ConfigModelConsoleField.OnInputFieldValueChanged] cannot convert \"";
        // Long input is cut for the log: of 50 characters the first 40 are shown, followed by
        // "...".
        message.append(text, 0, std::min<size_t>(text.size(), 40));
        if (text.size() > 40) message.append("...");
        message.append("\" to ").append(Reflection::ValueTypeName(_fieldInfoFinalType));
        engine::Log::Error(message);
        return;
    }
    Write(*value);
    UpdateValue();
}

void ConfigModelConsoleField::OnDropdownValueChanged() {
    // Also covers an empty list, where the default selection 0 points at nothing.
    if (dropdown.value < 0 || dropdown.value >= static_cast<int>(_dropdownValues.size())) return;
    Write(_dropdownValues[static_cast<size_t>(dropdown.value)]);
    UpdateValue();
}

// The row does not touch the array itself; it hands itself to the listeners, which decide what
// removal does.
void ConfigModelConsoleField::OnRemoveButtonClick() { OnRemoveRequest.Invoke(this); }

}  // namespace Quobix::Config
