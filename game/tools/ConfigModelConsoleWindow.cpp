// Draws the configuration-model console with ImGui; every change goes through the
// console's handlers, as the scene's buttons and dropdowns would.
#include <imgui.h>
#include <imgui_stdlib.h>

#include "game/tools/ConfigModelConsole.h"

namespace Quobix::Config {

namespace {
// A combo over a dropdown's state; true when the selection changed.
bool Combo(const char* label, ConsoleDropdown& d) {
    // Becomes true only when a different option is picked, so choosing the current one again does
    // not run the caller's handler.
    bool changed = false;
    const std::string shown = ConfigModelConsole::Selected(d);
    if (!d.interactable) ImGui::BeginDisabled();
    if (ImGui::BeginCombo(label, shown.empty() ? "(none)" : shown.c_str())) {
        for (size_t i = 0; i < d.options.size(); ++i) {
            const bool selected = static_cast<int>(i) == d.value;
            // The position serves as the id, so two options with the same text remain separate
            // items for ImGui.
            ImGui::PushID(static_cast<int>(i));
            if (ImGui::Selectable(d.options[i].c_str(), selected) && !selected) {
                d.value = static_cast<int>(i);
                changed = true;
            }
            ImGui::PopID();
        }
        // EndCombo belongs only to a BeginCombo that returned true, unlike End for windows.
        ImGui::EndCombo();
    }
    if (!d.interactable) ImGui::EndDisabled();
    return changed;
}
}  // namespace

void DrawConfigModelConsole(ConfigModelConsole& c) {
    // Without a canvas the console is not shown, and no ImGui call may be left half open, so this
    // comes first.
    if (!c.canvas) return;
    // Inside the screen, whatever its shape.
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    // Applies only until ImGui has a remembered place for the window. On a screen 1000 wide it
    // spans 30 to 970.
    ImGui::SetNextWindowPos(ImVec2(screen.x * 0.03f, screen.y * 0.04f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(screen.x * 0.94f, screen.y * 0.55f), ImGuiCond_FirstUseEver);
    bool open = true;
    if (ImGui::Begin("Config model console", &open)) {
        ImGui::Text("Storage: %s", ConfigModelConsole::StorageName(c.storage()));
        if (c.importObject) {
            // The result is dropped on purpose of the flow here: a new variant only changes the
            // dropdown's state, and no handler runs for it.
            Combo("Variant", c.variantDropdown);
            if (ImGui::Button("Refresh")) c.OnRefreshButtonClick();
            ImGui::SameLine();
            if (!c.importButton) ImGui::BeginDisabled();
            if (ImGui::Button("Import")) c.OnImportButtonClick();
            if (!c.importButton) ImGui::EndDisabled();
        }
        if (c.uploadObject) {
            ImGui::InputText("Name", &c.variantInputField.text);
            ImGui::SameLine();
            if (ImGui::Button("Upload")) c.OnUploadButtonClick();
        }
        ImGui::Separator();
        // Combo has already stored the new selection when the handler runs, which is the order the
        // handlers need.
        if (Combo("Table", c.modelDropdown)) c.OnModelDropdownValueChanged();
        if (Combo("Record", c.itemDropdown)) c.OnItemDropdownValueChanged();
        if (Combo("Field", c.propertyDropdown)) c.OnPropertyDropdownValueChanged();
        if (c.addFieldButtonContainerObject && ImGui::Button("Add element")) c.OnAddFieldButtonClick();
        // Newest row first.
        for (size_t k = c.fields.size(); k-- > 0;) {
            ConfigModelConsoleField* f = c.fields[k].get();
            // All rows use the same hidden labels, "##value" and "##choice", so the row's address
            // keeps their ids apart.
            ImGui::PushID(f);
            if (f->inputField.active) {
                // The handler runs on Enter, not on each keystroke, so half-typed numbers are not
                // converted. The character flags below only filter keys; the conversion can still
                // reject the text.
                ImGuiInputTextFlags flags = ImGuiInputTextFlags_EnterReturnsTrue;
                if (f->inputField.content == ConsoleInput::Content::Integer) flags |= ImGuiInputTextFlags_CharsDecimal;
                if (f->inputField.content == ConsoleInput::Content::Decimal) flags |= ImGuiInputTextFlags_CharsScientific;
                ImGui::SetNextItemWidth(200);
                if (ImGui::InputText("##value", &f->inputField.text, flags)) f->OnInputFieldValueChanged();
            }
            if (f->dropdownActive) {
                ImGui::SetNextItemWidth(200);
                if (Combo("##choice", f->dropdown)) f->OnDropdownValueChanged();
            }
            ImGui::SameLine();
            ImGui::TextUnformatted(f->valueText.c_str());
            // The click is only noted here. PopID must balance PushID first, and f may no longer
            // exist once the handler has run.
            bool removed = false;
            if (f->removeButtonActive) {
                ImGui::SameLine();
                removed = ImGui::Button("Remove");
            }
            ImGui::PopID();
            if (removed) {
                f->OnRemoveButtonClick();
                break;  // the rows changed
            }
        }
    }
    // End is due even when Begin returned false for a collapsed window. Closing waits until after
    // it, so the console does not change while it is being drawn.
    ImGui::End();
    if (!open) c.Close();
}

}  // namespace Quobix::Config
