/*
 * Shows the player name and saves an edited one to the player data. Text written by code skips the
 * field's change notification, so restoring a name does not re-enter the edit callback.
 */
#include "game/home/HomePseudo.h"

#include "engine/ui/InputField.h"
#include "game/foundation/App.h"
#include "game/foundation/PlayerData.h"

void HomePseudo::SetPseudo(const std::string& pseudo) {
    if (pseudoField) pseudoField->SetTextWithoutNotify(pseudo);
}

void HomePseudo::SetColor(const engine::Color& color) {
    if (pseudoField && pseudoField->textComponent) pseudoField->textComponent->set_color(color);
}

void HomePseudo::CALLBACK_EVENT_OnChangePseudo(const std::string& newPseudo) {
    PlayerData* data = PlayerData::Instance();
    const bool cheat = App::Instance() && App::Instance()->CheckCheatCode(newPseudo);
    // An empty name or an accepted cheat code is never saved as the name; the field goes back to
    // the stored one.
    if (newPseudo.empty() || cheat) {
        SetPseudo(data->Pseudo());
        return;
    }
    data->SetPseudo(newPseudo);
    data->SaveData();
}
