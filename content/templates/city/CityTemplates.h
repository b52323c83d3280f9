#pragma once
// Templates of the swallowable city objects: one merged mesh, one box collider sized to
// the catalogue's extent, a dynamic body and the swallowable object's data.
#include <memory>
#include <string>
#include <string_view>

#include "content/templates/city/CityCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

namespace engine {
class Material;
}

namespace content::city {

// What a placed object says about itself (the swallowable object's fields).
struct ObjectFields {
    int sizeRequired = 1;
    int botSizeRequired = 1;
    int points = 1;
    int objectType = 0;  // FallingObject::FallingObjectType
    bool canBeTransparent = false;
    std::vector<std::string> objectTags;
    bool pooledObject = false;
};

// The look of a map's objects: the City's, a pirate harbour or a sci-fi colony.
enum class Theme { City, Pirates, SciFi };
// "pirates" and "scifi" name their themes; anything else is the City's.
Theme ThemeFromName(std::string_view name);

// Builds one object of a kind at its catalogue size for `fields.sizeRequired`, in a
// colour variant (0..3) of the theme, under parent. Its pose is left to the caller.
engine::GameObject* BuildObject(const KindInfo& kind, const ObjectFields& fields, int variant,
                                engine::Transform* parent, Theme theme = Theme::City);

// The template of a kind by name ("city/car"), built at the kind's smallest size.
// An unknown name gives an empty template.
engine::Prefab Template(std::string_view templateName);

// The FallingObjectType value of a type name ("Vehicle"); -1 for an unknown name.
int ObjectTypeFromName(std::string_view name);

// Mass of a kind at a size: bigger objects are heavier, so that small ones do not
// push buildings about.
float MassOf(const KindInfo& kind, int size);

}  // namespace content::city
