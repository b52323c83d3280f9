/*
 * Holds the application's process-wide settings and sends focus, pause and quit notices to the
 * components that listen for them. The settings and flags live in one shared record behind a(),
 * which the static accessors read and write. Quit just raises a flag, read through quitRequested;
 * the quit notices go out when NotifyQuit is called. A focus change reaches the components first,
 * through World, and then the focusChanged event.
 */
#include "engine/core/Application.h"

#include <cstdlib>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {
namespace {
struct A {
    std::string persistent = "data", streaming = "content/StreamingAssets", data = "content";
    int fps = 30;
    bool focused = true, headless = false, quit = false, quitSent = false;
};
A& a() {
    // Allocated once and not deleted, so the record stays usable while other static objects are
    // destroyed at exit.
    static A* s = new A();
    return *s;
}
}  // namespace

const std::string& Application::persistentDataPath() { return a().persistent; }
void Application::set_persistentDataPath(const std::string& p) { a().persistent = p; }
const std::string& Application::streamingAssetsPath() { return a().streaming; }
void Application::set_streamingAssetsPath(const std::string& p) { a().streaming = p; }
const std::string& Application::dataPath() { return a().data; }
void Application::set_dataPath(const std::string& p) { a().data = p; }
int Application::targetFrameRate() { return a().fps; }
void Application::set_targetFrameRate(int fps) { a().fps = fps; }
bool Application::isFocused() { return a().focused; }
bool Application::isHeadless() { return a().headless; }
void Application::set_isHeadless(bool h) { a().headless = h; }

std::string Application::systemLanguage() {
    const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string loc;
    for (const char* v : vars)
        if (const char* e = std::getenv(v); e && *e) {
            loc = e;
            break;
        }
    // "de_DE.UTF-8" gives "de" and so "German"; "C", or no locale at all, matches no entry and
    // falls through to English.
    std::string code = loc.substr(0, 2);
    static const std::pair<const char*, const char*> names[] = {
        {"en", "English"}, {"fr", "French"},  {"de", "German"},    {"es", "Spanish"}, {"it", "Italian"},
        {"pt", "Portuguese"}, {"ru", "Russian"}, {"ja", "Japanese"}, {"ko", "Korean"}, {"zh", "Chinese"},
        {"tr", "Turkish"}, {"ar", "Arabic"},  {"nl", "Dutch"},     {"pl", "Polish"},  {"sv", "Swedish"}};
    for (auto& [c, n] : names)
        if (code == c) return n;
    return "English";
}

void Application::NotifyFocus(bool focused) {
    // Stored before the calls, so a listener that asks isFocused already gets the new value.
    a().focused = focused;
    World::ForEachApplicationListener([&](Component* c) { c->OnApplicationFocus(focused); });
    focusChanged().Invoke(focused);
}
Event<bool>& Application::focusChanged() {
    static auto* e = new Event<bool>();
    return *e;
}
void Application::NotifyPause(bool paused) {
    World::ForEachApplicationListener([&](Component* c) { c->OnApplicationPause(paused); });
}
void Application::Quit() { a().quit = true; }
bool Application::quitRequested() { return a().quit; }
void Application::NotifyQuit() {
    if (a().quitSent) return;
    // Set before the callbacks, so a NotifyQuit made from inside one of them returns at once.
    a().quitSent = true;
    // Focus loss first, so that whatever saves on focus loss saves before the quit.
    if (a().focused) NotifyFocus(false);
    World::ForEachApplicationListener([&](Component* c) { c->OnApplicationQuit(); });
}
void Application::Reset() {
    // The paths, the headless flag and the focusChanged listeners keep their values, and no
    // notices are sent.
    A& s = a();
    s.quit = false;
    s.quitSent = false;
    s.focused = true;
    s.fps = 30;
}

}  // namespace engine
