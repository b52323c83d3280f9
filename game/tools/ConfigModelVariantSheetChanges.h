#pragma once
// The changed cells of one sheet, in the order they were found.
#include <string>
#include <vector>

#include "game/tools/ConfigModelVariantChange.h"

namespace Quobix::Config {

class ConfigModelVariantSheetChanges {
public:
    explicit ConfigModelVariantSheetChanges(std::string sheetTitle) : SheetTitle(std::move(sheetTitle)) {}

    std::string SheetTitle;
    std::vector<ConfigModelVariantChange> Changes;

    void AddChange(std::string itemId, std::string propertyName, int column, int row, std::string oldValue,
                   std::string newValue) {
        Changes.emplace_back(std::move(itemId), std::move(propertyName), column, row, std::move(oldValue),
                             std::move(newValue));
    }
};

}  // namespace Quobix::Config
