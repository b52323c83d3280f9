#pragma once
// Typed values kept one file per key ("<key>.quobixsave", MS-NRBF body) in the
// persistent data folder. Values live in an in-memory map filled from every file on
// first use. Every file is rewritten when the application loses focus (then the map is
// dropped and reloaded on the next use); besides that, keys changed during a frame are
// written at the end of that frame, so a killed process loses at most one frame.
// Files are written atomically (temporary file, then rename).
#include <concepts>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/foundation/Nrbf.h"

namespace QuobixPackages::Tech::BinaryPrefs {

// A class that can be stored: it converts itself to and from its registered NRBF shape.
template <class M>
concept NrbfSerializable = requires(const M& m, const NrbfObject& o) {
    { m.ToNrbf() } -> std::convertible_to<NrbfObject>;
    { M::FromNrbf(o) } -> std::same_as<std::optional<M>>;
};

class BinaryUtility {
public:
    static constexpr const char* EXTENSION = ".quobixsave";
    static std::string GetFilePathFromKey(const std::string& key);
    static std::string GetKeyFromPath(const std::string& path);
    // Rewrites the key's file. False (logged) when the value cannot be serialised or written.
    static bool BinaryProcessSet(const std::string& key, const BoxedValue& value);
    // The file's value; nothing (logged) when it is missing or unreadable.
    static std::optional<BoxedValue> BinaryProcessGet(const std::string& key);
    // Keys become file names: refuse the ones that would leave the folder.
    static bool IsSafeKey(const std::string& key);
};

class BinaryPrefs {
public:
    using Map = std::vector<std::pair<std::string, BoxedValue>>;

    static Map& DataToSave();

    static void SetInt(const std::string& key, int value) { AddKey(key, BoxedValue{static_cast<int32_t>(value)}); }
    static void SetBool(const std::string& key, bool value) { AddKey(key, BoxedValue{value}); }
    static void SetFloat(const std::string& key, float value) { AddKey(key, BoxedValue{value}); }
    static void SetDouble(const std::string& key, double value) { AddKey(key, BoxedValue{value}); }
    static void SetString(const std::string& key, const std::string& value) { AddKey(key, BoxedValue{value}); }

    static int GetInt(const std::string& key, int defaultValue) { return Get<int32_t>(key, defaultValue); }
    static bool GetBool(const std::string& key, bool defaultValue) { return Get<bool>(key, defaultValue); }
    static float GetFloat(const std::string& key, float defaultValue) { return Get<float>(key, defaultValue); }
    static double GetDouble(const std::string& key, double defaultValue) { return Get<double>(key, defaultValue); }
    static std::string GetString(const std::string& key, const std::string& defaultValue) {
        return Get<std::string>(key, defaultValue);
    }

    template <class M> static void SetClass(const std::string& key, const M& value) {
        if constexpr (NrbfSerializable<M>) {
            AddKey(key, BoxedValue{NrbfObject(value.ToNrbf())});
        } else {
            engine::Log::Error("You're class must be serializable to be saved");
        }
    }
    template <class M> static M GetClass(const std::string& key, const M& defaultValue) {
        static_assert(NrbfSerializable<M>, "only serialisable classes are stored");
        const BoxedValue* v = Find(key);
        if (!v) return defaultValue;
        if (auto* obj = std::get_if<NrbfObject>(v))
            if (auto m = M::FromNrbf(*obj)) return *m;
        engine::Log::Error("The type saved on this key doesn't match.");
        return defaultValue;
    }

    static bool HasKey(const std::string& key, bool _HardCheck = false);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void AddKey(const std::string& key, BoxedValue value);
    static Map GetAll();
    static void ForceSave();
    static void SetObject(const std::string& key, const BoxedValue& value);
    static std::optional<BoxedValue> GetObject(const std::string& key);

    // Subscribes to focus changes and to the end of each frame; runs once, on first use.
    static void RunOnStart();
    static void OnFocusChanged(bool _IsFocusOn);
    // Writes the keys changed since the last write (end of each frame).
    static void SaveChangedKeys();
    // Whether the map is loaded (tests).
    static bool IsLoaded();
    // Drops the map without writing (tests start from the files).
    static void Unload();

private:
    static const BoxedValue* Find(const std::string& key);
    template <class T, class D> static T Get(const std::string& key, const D& defaultValue) {
        const BoxedValue* v = Find(key);
        if (!v) return defaultValue;
        if (auto* p = std::get_if<T>(v)) return *p;
        engine::Log::Error("The type saved on this key doesn't match.");
        return defaultValue;
    }
};

}  // namespace QuobixPackages::Tech::BinaryPrefs
