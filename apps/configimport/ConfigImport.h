#pragma once
// vorl-configimport: the spreadsheet importer's commands.
//
//   vorl-configimport SOURCE config FILE
//   vorl-configimport SOURCE model DIR [--sheets a,b] [--code DIR]
//   vorl-configimport SOURCE create-ab-sheets
//   vorl-configimport assemble VERSION TABLES_DIR OUT_DIR [--config FILE] [--dat]
//
// SOURCE is `--credentials FILE --spreadsheet ID [--service URL]` (the online service)
// or `--export DIR` (one CSV per sheet, named by its title). `--template FILE` replaces
// the shipped record-declaration template. Exit status: 0 done, 1 failed, 2 usage.
#include <string>
#include <vector>

namespace configimport {

int Run(const std::vector<std::string>& args, const std::string& executablePath);

}  // namespace configimport
