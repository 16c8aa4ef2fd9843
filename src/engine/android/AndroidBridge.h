#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// An object of the Android runtime, held for as long as the handle lives.
class JavaHandle {
  public:
    virtual ~JavaHandle() = default;
};
using JavaObject = std::shared_ptr<JavaHandle>;

// A value passed to or returned by the Android runtime: nothing (null or void), a boolean, a
// number, a text or an object. Booleans and numbers go to parameters of their primitive type or
// of its boxed class alike.
class JavaValue {
  public:
    using Variant =
        std::variant<std::monostate, bool, int32_t, int64_t, double, std::string, JavaObject>;

    JavaValue() = default;
    JavaValue(bool v) : value_(v) {}
    JavaValue(int32_t v) : value_(v) {}
    JavaValue(int64_t v) : value_(v) {}
    JavaValue(double v) : value_(v) {}
    JavaValue(std::string v) : value_(std::move(v)) {}
    JavaValue(const char* v) : value_(std::string(v)) {}
    JavaValue(JavaObject v) {
        if (v) {
            value_ = std::move(v);
        }
    }

    const Variant& variant() const { return value_; }
    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    // The object, or null for anything else.
    JavaObject object() const;
    // The text; throws AndroidBridgeError for anything else (null included).
    const std::string& text() const;
    int32_t int32() const;

  private:
    Variant value_;
};

using JavaArgs = std::vector<JavaValue>;

// A call into the Android runtime failed: no such class, member or matching signature, or the
// Java code threw. The message names what was asked and, for a Java exception, its text.
class AndroidBridgeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The bridge to the Android runtime. Class names are dotted, nested classes with "$"
// ("android.os.Build$VERSION"). Members are found by name and by the arguments given, so an
// argument fits a parameter of its own type or of any type it extends.
class AndroidBridge {
  public:
    // The Android activity class of the game; its static field "currentActivity" is the activity
    // while the game runs.
    static constexpr const char* kPlayerClass = "com.tessaroll.game.TessarollActivity";

    virtual ~AndroidBridge() = default;

    virtual JavaObject newObject(const std::string& className, const JavaArgs& args) = 0;
    virtual JavaValue getStatic(const std::string& className, const std::string& field) = 0;
    virtual JavaValue call(const JavaObject& target, const std::string& method,
                           const JavaArgs& args) = 0;
    virtual JavaValue callStatic(const std::string& className, const std::string& method,
                                 const JavaArgs& args) = 0;

    // The activity the game runs in; null when there is none.
    virtual JavaObject currentActivity();
};

// The bridge off the phone: there is no current activity, and every other call fails.
class NoAndroidBridge final : public AndroidBridge {
  public:
    JavaObject newObject(const std::string& className, const JavaArgs& args) override;
    JavaValue getStatic(const std::string& className, const std::string& field) override;
    JavaValue call(const JavaObject& target, const std::string& method,
                   const JavaArgs& args) override;
    JavaValue callStatic(const std::string& className, const std::string& method,
                         const JavaArgs& args) override;
    JavaObject currentActivity() override { return nullptr; }
};

}  // namespace engine
