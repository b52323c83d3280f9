/*
 * Turns command-line words into a spreadsheet import or a local joining of table documents, and
 * reports the outcome as an exit status. Run reads options up to the first word that is not one,
 * takes that word as the command, then either hands the rest to Assemble or builds a
 * GoogleSpreadsheetManager over a CSV folder or the online service. Assemble needs no spreadsheet:
 * it checks the table documents in a folder and joins them into one model file. Run checks its
 * arguments before it builds the manager, so a mistyped command line ends in Usage before any
 * import starts.
 */
#include "apps/configimport/ConfigImport.h"

#include <cstdio>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "content/BuildList.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "game/Config/ConfigUtils.h"
#include "game/Config/Reflection/Reflection.h"
#include "game/foundation/CompressionUtils.h"
#include "game/tools/CsvExport.h"
#include "game/tools/GoogleSpreadsheetManager.h"

namespace configimport {

using Quobix::Config::ConfigUtils;
using Quobix::Config::Google::CsvExport;
using Quobix::Config::Google::GoogleSpreadsheetManager;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* USAGE =
    "usage: vorl-configimport (--credentials FILE --spreadsheet ID [--service URL] | --export DIR)\n"
    "                         [--template FILE] COMMAND\n"
    "  config FILE                          the sheet \"Config\" as the flat configuration\n"
    "  model DIR [--sheets a,b] [--code DIR] model sheets as table documents (and declarations)\n"
    "  create-ab-sheets                     add the missing A/B sheets with their header rows\n"
    "vorl-configimport assemble VERSION TABLES_DIR OUT_DIR [--config FILE] [--dat]\n"
    "                                       the tables joined into config_model_VERSION.json\n";

int Usage(const std::string& why) {
    std::fprintf(stderr, "[configimport] %s\n%s", why.c_str(), USAGE);
    return 2;
}
int Fail(const std::string& why) {
    std::fprintf(stderr, "[configimport] %s\n", why.c_str());
    return 1;
}

// Empty pieces are kept: "a,,b" gives a, an empty string and b, and an empty text gives one empty
// string, so the result always has at least one entry.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

// An empty folder stays empty, so a name appended to it is still relative to the working
// directory; a slash added there would point at the file system root.
std::string Slash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// The path can carry folders of its own below the output folder, so everything before its last
// slash is created first.
bool WriteLzf(const std::string& path, const std::string& text, std::string& error) {
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos) engine::Files::MakeDirectories(path.substr(0, slash));
    auto bytes = Quobix::Util::CompressionUtils::Compress(text);
    return engine::Files::WriteBytes(path, bytes, &error);
}

// The index i is that of the first word after the command. For {"assemble", "7", "tables", "out"}
// it is 1, the size 4 just meets i + 3, and the option loop starts at 4 with nothing to read.
// Every table is checked before the first write, so a bad one leaves OUT_DIR as it was.
int Assemble(const std::vector<std::string>& args, size_t i) {
    if (args.size() < i + 3) return Usage("assemble needs VERSION TABLES_DIR OUT_DIR");
    auto version = Quobix::Reflection::Invariant::ParseInt(args[i]);
    if (!version || *version < 1) return Usage("VERSION must be a whole number from 1: " + args[i]);
    const std::string tables = Slash(args[i + 1]), out = Slash(args[i + 2]);
    std::string configFile;
    bool dat = false;
    for (size_t k = i + 3; k < args.size(); ++k) {
        // As the last word, --config has no value and falls through to the unknown argument
        // message.
        if (args[k] == "--config" && k + 1 < args.size()) configFile = args[++k];
        else if (args[k] == "--dat") dat = true;
        else return Usage("unknown argument " + args[k]);
    }
    if (!engine::Files::IsDirectory(tables)) return Fail("no table folder " + tables);
    Json model = Json::array();
    for (const std::string& name : engine::Files::List(tables)) {
        // The length test must come first: size() - 5 is unsigned and would wrap for a shorter
        // name, making compare throw. It also skips a file named just ".json".
        if (name.size() <= 5 || name.compare(name.size() - 5, 5, ".json") != 0) continue;
        auto text = engine::Files::ReadText(tables + name, engine::Files::MAX_DOCUMENT_BYTES);
        // With exceptions turned off, broken JSON comes back as a discarded value, and an
        // unreadable file becomes null. Both fail the test below, which asks contains before each
        // [] because [] would insert a missing key.
        Json doc = text ? Json::parse(*text, nullptr, false) : Json();
        if (doc.is_discarded() || !doc.is_object() || !doc.contains("name") || !doc["name"].is_string() ||
            !doc.contains("structure") || !doc["structure"].is_object() || !doc.contains("items") ||
            !doc["items"].is_array())
            return Fail(name + " is not a table document (name, structure and items)");
        model.push_back(std::move(doc));
    }
    if (model.empty()) return Fail("no table documents in " + tables);
    if (!engine::Files::MakeDirectories(out)) return Fail("could not create " + out);
    const std::string v = std::to_string(*version);
    // Dumped once, so that the plain file and the compressed copy hold the same text.
    const std::string modelText = model.dump(2);
    if (!engine::Files::WriteText(out + "config_model_" + v + ".json", modelText))
        return Fail("could not write " + out + "config_model_" + v + ".json");
    std::optional<std::string> config;
    if (!configFile.empty()) {
        // The document is parsed only to check its shape; the text itself is written out
        // unchanged, with its own formatting.
        config = engine::Files::ReadText(configFile, engine::Files::MAX_SETTINGS_BYTES);
        Json doc = config ? Json::parse(*config, nullptr, false) : Json();
        if (doc.is_discarded() || !doc.is_object() || !doc.contains("items") || !doc["items"].is_object())
            return Fail(configFile + " is not a flat configuration document");
        if (!engine::Files::WriteText(out + "config_" + v + ".json", *config))
            return Fail("could not write " + out + "config_" + v + ".json");
    }
    // The compressed copies come in addition to the plain files, under the names ConfigUtils gives
    // for this version. The configuration has one only when --config was given.
    if (dat) {
        std::string error;
        if (!WriteLzf(out + ConfigUtils::GetS3ConfigModelFileUri(*version), modelText, error)) return Fail(error);
        if (config && !WriteLzf(out + ConfigUtils::GetS3ConfigFileUri(*version), *config, error)) return Fail(error);
    }
    std::printf("assembled %zu tables into %sconfig_model_%s.json\n", model.size(), out.c_str(), v.c_str());
    return 0;
}

}  // namespace

int Run(const std::vector<std::string>& args, const std::string& executablePath) {
    std::string credentials, spreadsheet, service = Quobix::Config::Google::SpreadsheetService::DEFAULT_BASE_URL;
    std::string exportDir, templateFile;
    size_t i = 0;
    // Leaves i at the command. For {"--export", "csv", "config", "out.json"} the first pass
    // consumes two words, the loop breaks at i = 2, and "out.json" is read later as the output. An
    // option that ends the list has no value and is reported as unknown.
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool value = i + 1 < args.size();
        if (a == "--credentials" && value) credentials = args[++i];
        else if (a == "--spreadsheet" && value) spreadsheet = args[++i];
        else if (a == "--service" && value) service = args[++i];
        else if (a == "--export" && value) exportDir = args[++i];
        else if (a == "--template" && value) templateFile = args[++i];
        else if (a.rfind("--", 0) == 0) return Usage("unknown option " + a);
        else break;
    }
    if (i == args.size()) return Usage("no command");
    const std::string command = args[i++];
    // Branches off before the source checks, since joining local tables needs neither credentials
    // nor an export folder.
    if (command == "assemble") return Assemble(args, i);
    if (command != "config" && command != "model" && command != "create-ab-sheets")
        return Usage("unknown command " + command);
    // The two sides are equal when both sources are missing or both are given, so exactly one
    // source passes.
    if (exportDir.empty() == credentials.empty())
        return Usage("give either --export DIR or --credentials FILE --spreadsheet ID");
    if (!credentials.empty() && spreadsheet.empty()) return Usage("--credentials needs --spreadsheet ID");

    std::string output, codeDir;
    // Stays unset without --sheets, which keeps "no list given" distinct from a list.
    std::optional<std::vector<std::string>> sheets;
    if (command != "create-ab-sheets") {
        if (i == args.size()) return Usage(command + " needs its output");
        output = args[i++];
    }
    // Only model takes options here; after the other commands any word left over is a usage error.
    // A repeated option replaces the earlier value.
    for (; i < args.size(); ++i) {
        if (command == "model" && args[i] == "--sheets" && i + 1 < args.size()) sheets = SplitList(args[++i]);
        else if (command == "model" && args[i] == "--code" && i + 1 < args.size()) codeDir = args[++i];
        else return Usage("unknown argument " + args[i]);
    }

    GoogleSpreadsheetManager::Options options;
    options.serviceBaseUrl = service;
    options.classTemplateFileUri = templateFile.empty()
                                       ? content::FindContentDir(executablePath) + "/Config/Editor/Data/modelClassTemplate.txt"
                                       : templateFile;
    options.classPath = codeDir.empty() ? "." : codeDir;
    // Declared outside the try block because the callback writes to it by reference and it is read
    // after the block ends.
    std::string error;
    // Covers the manager's construction as well as the command, so an exception from either
    // becomes a message and status 1.
    try {
        std::unique_ptr<GoogleSpreadsheetManager> manager;
        if (!exportDir.empty())
            manager = std::make_unique<GoogleSpreadsheetManager>(std::make_unique<CsvExport>(exportDir), options);
        else
            manager = std::make_unique<GoogleSpreadsheetManager>(credentials, spreadsheet, options);
        // Each call overwrites the last message, so the final one is what gets printed.
        auto keep = [&error](const std::string& e) { error = e; };
        if (command == "config") {
            manager->ImportConfig(output, keep);
        } else if (command == "model") {
            if (!engine::Files::MakeDirectories(output)) return Fail("could not create " + output);
            // The flag, not classPath, tells the manager whether --code was given, as classPath
            // falls back to "." without it.
            manager->ImportConfigModel(Slash(output), sheets, !codeDir.empty(), keep);
        } else {
            manager->CreateABTSheets();
        }
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    // Failures reported through the callback do not throw, so they have to be picked up here
    // before success is printed.
    if (!error.empty()) return Fail(error);
    std::printf("%s done\n", command.c_str());
    return 0;
}

}  // namespace configimport
