#pragma once
// Runs the built game binary with arguments and collects what it prints on stdout.
#include <sys/wait.h>

#include <cstdio>
#include <string>

struct GameRun {
    int exitCode = -1;
    std::string out;
};

inline GameRun RunGame(const std::string& args) {
    std::string cmd = std::string(VORL_BINARY_DIR) + "/apps/vorl " + args + " 2>/dev/null";
    GameRun r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int status = ::pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
