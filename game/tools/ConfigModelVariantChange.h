#pragma once
// One changed cell of a configuration-model variant, to be written back into its sheet
// when `Merge` is set.
#include <string>

namespace Quobix::Config {

class ConfigModelVariantChange {
public:
    ConfigModelVariantChange(std::string itemId, std::string propertyName, int column, int row, std::string oldValue,
                             std::string newValue)
        : ItemId(std::move(itemId)),
          PropertyName(std::move(propertyName)),
          Column(column),
          Row(row),
          OldValue(std::move(oldValue)),
          NewValue(std::move(newValue)) {}

    std::string ItemId;
    std::string PropertyName;
    int Column = 0;  // 0 = column A
    int Row = 0;     // 0 = sheet row 1
    std::string OldValue;
    std::string NewValue;
    bool Merge = false;
};

}  // namespace Quobix::Config
