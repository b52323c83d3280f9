#pragma once
// Names that come from a spreadsheet and become file names or generated code: sheet
// titles, referenced table names and, for generated declarations, column names.
#include <string>

namespace Quobix::Config::Google::SpreadsheetNames {

// [A-Za-z_][A-Za-z0-9_]*
bool IsIdentifier(const std::string& name);
bool IsCppKeyword(const std::string& name);
// An identifier that is no C++ keyword: safe in a path and as a class name.
bool IsSafeName(const std::string& name);

}  // namespace Quobix::Config::Google::SpreadsheetNames
