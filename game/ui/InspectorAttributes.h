/*
 * Plain data holders under one polymorphic base: some carry texts, which their constructors take
 * by value and move in, and the others are empty markers told apart by type alone.
 */
#pragma once
// Field decorations of the scene editor; they have no effect at run time.
#include <string>

struct PropertyAttribute {
    virtual ~PropertyAttribute() = default;
};

struct LargeHeaderAttribute : PropertyAttribute {
    std::string subHeader;
    std::string header;
    // The sub-header comes first in the argument list, before the header.
    LargeHeaderAttribute(std::string sub, std::string head) : subHeader(std::move(sub)), header(std::move(head)) {}
};
struct SubHeaderAttribute : PropertyAttribute {
    std::string header;
    explicit SubHeaderAttribute(std::string h) : header(std::move(h)) {}
};
struct WarningMessageAttribute : PropertyAttribute {
    std::string message;
    explicit WarningMessageAttribute(std::string m) : message(std::move(m)) {}
};
struct ReadOnlyAttribute : PropertyAttribute {};
struct SceneAttribute : PropertyAttribute {};
