/*
 * Passes the words after the program name to configimport::Run and returns its status.
 */
#include <string>
#include <vector>

#include "apps/configimport/ConfigImport.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return configimport::Run(args, argc > 0 ? argv[0] : "");
}
