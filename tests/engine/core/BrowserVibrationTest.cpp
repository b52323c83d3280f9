/*
 * Checks which addresses the browser accepts and that vibrations are counted and logged. Both
 * tests read their results from static state, a recording list or a counter, and from a log
 * capture, and they silence the console meanwhile.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Browser.h"
#include "engine/core/Log.h"
#include "engine/core/Vibration.h"

using namespace engine;

TEST(Browser, OpensOnlyHttpAndHttpsAddresses) {
    Log::SetConsole(false);
    // While recording, accepted addresses are collected with their spelling unchanged and refused
    // ones leave no entry.
    Browser::StartRecording();
    for (const char* ok : {"https://example.com/news?id=3", "http://example.com", "HTTPS://Example.com/A"})
        EXPECT_TRUE(Browser::OpenURL(ok)) << ok;
    LogCapture log;
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com", "http://", "https:///x",
                            "https://example.com/a b", "-https://example.com", "example.com", "",
                            "https://example.com/\n", "mailto:someone@example.com"})
        EXPECT_FALSE(Browser::OpenURL(bad)) << bad;
    EXPECT_TRUE(log.Contains("refused", LogLevel::Warning));
    EXPECT_EQ(Browser::recorded(),
              (std::vector<std::string>{"https://example.com/news?id=3", "http://example.com", "HTTPS://Example.com/A"}));
    // Recording ends first, so that the next call takes the headless path and logs.
    Browser::StopRecording();
    // Headless runs never start a browser.
    Application::set_isHeadless(true);
    EXPECT_TRUE(Browser::OpenURL("https://example.com"));
    EXPECT_TRUE(log.Contains("headless", LogLevel::Info));
    Log::SetConsole(true);
}

TEST(Vibration, IsCountedAndLogged) {
    Log::SetConsole(false);
    LogCapture log;
    // The count is shared by the whole program, so it starts from zero here.
    Vibration::ResetCount();
    Vibration::Vibrate();
    Vibration::Vibrate();
    EXPECT_EQ(Vibration::count(), 2);
    EXPECT_EQ(log.Count(LogLevel::Info), 2);
    EXPECT_TRUE(log.Contains("Vibration"));
    Log::SetConsole(true);
}
