/*
 * Starts one JVM inside the test process and wraps it in a shared bridge, through which the calls
 * recorded by the Java fakes are fetched as text. Each function builds on the one before it, so
 * the first use of any of them starts the JVM.
 */
#include "TestJvm.h"

#include <stdexcept>

namespace testjvm {

JavaVM* vm() {
    static JavaVM* created = [] {
        // The option holds a bare pointer into this text, so the string is static and outlives the
        // lambda.
        static std::string classPath = std::string("-Djava.class.path=") + TESSAROLL_JAVA_FAKES;
        JavaVMOption options[2] = {};
        options[0].optionString = classPath.data();
        options[1].optionString = const_cast<char*>("-Xrs");  // leave the signals to the program
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* jvm = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&jvm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            // A throw leaves the static uninitialised, so the next call of vm() tries again.
            throw std::runtime_error("cannot start the test JVM");
        }
        return jvm;
    }();
    return created;
}

engine::JniBridge& bridge() {
    static engine::JniBridge b(vm());
    return b;
}

std::string takeCalls() {
    return bridge().callStatic("tessaroll.fakes.Calls", "take", {}).text();
}

}  // namespace testjvm
