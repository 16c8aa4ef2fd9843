/*
 * Holds the checked reads of JavaValue and the bridge used off the phone, where calls throw
 * AndroidBridgeError naming what was asked for.
 */
#include "engine/android/AndroidBridge.h"

namespace engine {

namespace {

// Indexed by the variant's position, so the names must keep the order of JavaValue::Variant: an
// int64_t is alternative 3, "a long". A new alternative needs a name here, or the read runs past
// the table.
const char* kindOf(const JavaValue::Variant& v) {
    static const char* names[] = {"null",     "a boolean", "an int",   "a long",
                                  "a double", "a text",    "an object"};
    return names[v.index()];
}

[[noreturn]] void offThePhone(const std::string& what) {
    throw AndroidBridgeError("android: " + what + ": not running on Android");
}

}  // namespace

JavaObject JavaValue::object() const {
    if (const auto* o = std::get_if<JavaObject>(&value_)) {
        return *o;
    }
    return nullptr;
}

// The reference points into this value and is valid only while it lives unchanged.
const std::string& JavaValue::text() const {
    if (const auto* s = std::get_if<std::string>(&value_)) {
        return *s;
    }
    throw AndroidBridgeError(std::string("android: expected a text, got ") + kindOf(value_));
}

// Nothing is converted: even a small int64_t is refused, with "got a long".
int32_t JavaValue::int32() const {
    if (const auto* i = std::get_if<int32_t>(&value_)) {
        return *i;
    }
    throw AndroidBridgeError(std::string("android: expected an int, got ") + kindOf(value_));
}

JavaObject AndroidBridge::currentActivity() {
    return getStatic(kPlayerClass, "currentActivity").object();
}

JavaObject NoAndroidBridge::newObject(const std::string& className, const JavaArgs& /*args*/) {
    offThePhone("new " + className);
}

JavaValue NoAndroidBridge::getStatic(const std::string& className, const std::string& field) {
    offThePhone(className + "." + field);
}

JavaValue NoAndroidBridge::call(const JavaObject& /*target*/, const std::string& method,
                                const JavaArgs& /*args*/) {
    offThePhone(method);
}

JavaValue NoAndroidBridge::callStatic(const std::string& className, const std::string& method,
                                      const JavaArgs& /*args*/) {
    offThePhone(className + "." + method);
}

}  // namespace engine
