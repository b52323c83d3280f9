#pragma once
// The address of the s3rver that the ctest fixture "s3rver" started (its port file), or ""
// when it is not running. VORL_S3RVER_STATE names the fixture's state folder.
#include <fstream>
#include <string>

inline std::string S3rverEndpoint() {
    std::ifstream in(std::string(VORL_S3RVER_STATE) + "/port");
    int port = 0;
    in >> port;
    return port ? "http://127.0.0.1:" + std::to_string(port) : "";
}
