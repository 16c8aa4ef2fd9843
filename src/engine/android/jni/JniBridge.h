#pragma once

#include <jni.h>

#include <map>
#include <string>

#include "engine/android/AndroidBridge.h"

namespace engine {

// The bridge over JNI, as the phone build uses it. Members are looked up by Java reflection, by
// name and by the arguments given, as the Java language chooses an overload; every Java exception
// becomes an AndroidBridgeError. Calls come from the main thread, which the bridge attaches to the
// virtual machine if it is not already.
class JniBridge final : public AndroidBridge {
  public:
    explicit JniBridge(JavaVM* vm);
    ~JniBridge() override;
    JniBridge(const JniBridge&) = delete;
    JniBridge& operator=(const JniBridge&) = delete;

    JavaObject newObject(const std::string& className, const JavaArgs& args) override;
    JavaValue getStatic(const std::string& className, const std::string& field) override;
    JavaValue call(const JavaObject& target, const std::string& method,
                   const JavaArgs& args) override;
    JavaValue callStatic(const std::string& className, const std::string& method,
                         const JavaArgs& args) override;

    // The reflection classes and members the bridge works through, looked up once.
    struct Reflection;

  private:
    JNIEnv* env() const;
    jclass classOf(const std::string& className);
    JavaValue invoke(jclass cls, jobject target, const std::string& method, const JavaArgs& args,
                     const std::string& what);

    JavaVM* vm_;
    std::unique_ptr<Reflection> reflection_;
    std::map<std::string, jclass> classes_;
};

}  // namespace engine
