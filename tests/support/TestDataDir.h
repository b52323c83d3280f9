#pragma once
// A fresh, empty persistent-data folder per test case, named after the case.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

inline std::string FreshTestDataDir(const std::string& prefix) {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised cases are named "Prefix/Suite.Case/N": one folder, not a nest.
    std::string name = prefix + "-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    std::string dir = (std::filesystem::temp_directory_path() / name).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
