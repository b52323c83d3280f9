#pragma once
// Tuning of the offline gate: a remote tuning item of the game-services kit, whose
// values replace these defaults all at once.
#include <string>

#include "kit/RemoteFields.h"

class FlightModeConfig {
public:
    static constexpr const char* TypeName = "FlightModeConfig";
    bool FlightModeEnabled = false;
    int AllowedGames = 1;
    bool UsePopUp = true;
    std::string PopUpText =
        "It seems that you're not connected to the internet. Check your connection to continue playing.";
    bool UseFakeAd = false;
    bool ForceNoInterstitial = false;  // read by nothing
    int AdSeconds = 5;
    bool InGamePopupEnabled = false;

    KIT_REMOTE_FIELDS(FlightModeEnabled, AllowedGames, UsePopUp, PopUpText, UseFakeAd, ForceNoInterstitial, AdSeconds,
                      InGamePopupEnabled)
};
