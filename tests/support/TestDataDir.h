#pragma once
// A fresh, empty persistent-data folder per test case, named after the case.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

inline std::string FreshTestDataDir(const std::string& prefix) {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string dir = (std::filesystem::temp_directory_path() /
                       (prefix + "-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name()))
                          .string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
