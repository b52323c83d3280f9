#pragma once
#include <string>

#include "engine/core/Event.h"

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android };

// Process-wide application state and notifications.
class Application {
public:
    static const std::string& persistentDataPath();
    static void set_persistentDataPath(const std::string& p);
    // Read-only data shipped with the game (under content/).
    static const std::string& streamingAssetsPath();
    static void set_streamingAssetsPath(const std::string& p);
    static const std::string& dataPath();  // the content folder
    static void set_dataPath(const std::string& p);

    static int targetFrameRate();
    static void set_targetFrameRate(int fps);
    static bool isPlaying() { return true; }
    static bool isFocused();
    static bool isHeadless();
    static void set_isHeadless(bool h);
    static RuntimePlatform platform() { return RuntimePlatform::LinuxPlayer; }
    static std::string version() { return "1.0.0"; }
    static std::string systemLanguage();  // engine language name from the locale

    // Sends OnApplicationFocus / OnApplicationPause to every listening component.
    static void NotifyFocus(bool focused);
    // Raised by NotifyFocus after the components, for listeners that are not components.
    static Event<bool>& focusChanged();
    static void NotifyPause(bool paused);
    // Asks the frame loop to stop after this frame; focus loss and quit are sent first.
    static void Quit();
    static bool quitRequested();
    // Sent by the frame loop when it stops.
    static void NotifyQuit();
    static void Reset();
};

}  // namespace engine
