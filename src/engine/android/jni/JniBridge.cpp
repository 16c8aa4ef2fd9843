/*
 * Turns class names, method names and JavaValues into Java reflection calls over JNI. A call finds
 * the class, lists its public methods or constructors, picks one whose parameters fit the
 * arguments, boxes the arguments into an Object array, runs the member and unboxes the result.
 * These steps work through the classes and method IDs that the JniBridge constructor looks up, so
 * it must have finished first. Between the steps of a call, rethrowJava turns a pending Java
 * exception into an AndroidBridgeError. Local frees references used within a call, while JniObject
 * holds objects that outlive it.
 */
#include "engine/android/jni/JniBridge.h"

#include "engine/android/jni/JniText.h"

namespace engine {

namespace {

// A Java object held by a global reference, let go when the last handle goes.
class JniObject final : public JavaHandle {
  public:
    // Takes over a global reference the caller has already made. The destructor deletes it, so the
    // caller must not delete it too.
    JniObject(JavaVM* vm, jobject global) : vm_(vm), global_(global) {}
    ~JniObject() override {
        JNIEnv* env = nullptr;
        // The environment is asked for at deletion time because a JNIEnv belongs to one thread and
        // cannot be kept with the object, while the JavaVM can.
        if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) {
            env->DeleteGlobalRef(global_);
        }
    }
    jobject get() const { return global_; }

  private:
    JavaVM* vm_;
    jobject global_;
};

// Deletes a local reference at the end of its scope.
class Local {
  public:
    // Takes over the reference, which may be null. Native code that runs long without returning to
    // Java keeps its local references until they are deleted, so loops over members would
    // otherwise fill the runtime's table of them.
    Local(JNIEnv* env, jobject o) : env_(env), o_(o) {}
    ~Local() {
        if (o_ != nullptr) {
            env_->DeleteLocalRef(o_);
        }
    }
    // Copying is barred because two copies would delete the same reference twice.
    Local(const Local&) = delete;
    Local& operator=(const Local&) = delete;
    jobject get() const { return o_; }
    template <class T>
    T as() const {
        return static_cast<T>(o_);
    }

  private:
    JNIEnv* env_;
    jobject o_;
};

// FindClass wants slashes where Java source has dots: "java.lang.String" becomes
// "java/lang/String". A "$" before a nested class stays, so "android.os.Build$VERSION" becomes
// "android/os/Build$VERSION".
std::string slashed(std::string className) {
    for (char& c : className) {
        if (c == '.') {
            c = '/';
        }
    }
    return className;
}

// The bridge cannot work on a runtime without the standard classes and members it reflects through.
[[noreturn]] void runtimeLacks(JNIEnv* e, const char* name) {
    // A failed lookup leaves a Java exception pending, and most JNI calls are forbidden until it
    // is cleared.
    e->ExceptionClear();
    throw AndroidBridgeError(std::string("android: the runtime lacks ") + name);
}

// A standard method, instance or static by the lookup given (GetMethodID, GetStaticMethodID).
template <jmethodID (JNIEnv::*LookUp)(jclass, const char*, const char*)>
jmethodID runtimeMethod(JNIEnv* e, jclass c, const char* name, const char* signature) {
    // LookUp is a pointer to a JNIEnv member function, fixed at compile time, so one body serves
    // both kinds of lookup.
    jmethodID id = (e->*LookUp)(c, name, signature);
    if (id == nullptr) {
        runtimeLacks(e, name);
    }
    return id;
}

}  // namespace

struct JniBridge::Reflection {
    // The classes are global references, released by the bridge's destructor. They also keep the
    // classes loaded, which keeps the method IDs below valid; the IDs themselves are not
    // references and need no release.
    jclass objectClass, classClass, stringClass, methodClass, constructorClass, fieldClass,
        modifierClass, throwableClass, invocationTargetClass, booleanClass, integerClass, longClass,
        doubleClass, numberClass;
    jmethodID getMethods, getConstructors, getField, isInstance, isPrimitive, getName,
        isAssignableFrom, getClass;
    jmethodID methodName, methodParams, methodModifiers, methodInvoke;
    jmethodID constructorParams, constructorNew;
    jmethodID fieldGet, isStatic, throwableText, targetCause;
    jmethodID booleanOf, booleanValue, integerOf, integerValue, longOf, longValue, doubleOf,
        doubleValue;
};

JniBridge::JniBridge(JavaVM* vm) : vm_(vm), reflection_(std::make_unique<Reflection>()) {
    // This may attach the calling thread to the virtual machine, which has to happen before the
    // first lookup.
    JNIEnv* e = env();
    Reflection& r = *reflection_;
    auto cls = [&](const char* name) {
        jclass local = e->FindClass(name);
        if (local == nullptr) {
            runtimeLacks(e, name);
        }
        // FindClass returns a local reference, which cannot be kept for later calls, so a global
        // one is stored and the local one dropped at once.
        auto global = static_cast<jclass>(e->NewGlobalRef(local));
        e->DeleteLocalRef(local);
        return global;
    };
    auto method = [&](jclass c, const char* name, const char* sig) {
        return runtimeMethod<&JNIEnv::GetMethodID>(e, c, name, sig);
    };
    auto staticMethod = [&](jclass c, const char* name, const char* sig) {
        return runtimeMethod<&JNIEnv::GetStaticMethodID>(e, c, name, sig);
    };
    r.objectClass = cls("java/lang/Object");
    r.classClass = cls("java/lang/Class");
    r.stringClass = cls("java/lang/String");
    r.methodClass = cls("java/lang/reflect/Method");
    r.constructorClass = cls("java/lang/reflect/Constructor");
    r.fieldClass = cls("java/lang/reflect/Field");
    r.modifierClass = cls("java/lang/reflect/Modifier");
    r.throwableClass = cls("java/lang/Throwable");
    r.invocationTargetClass = cls("java/lang/reflect/InvocationTargetException");
    r.booleanClass = cls("java/lang/Boolean");
    r.integerClass = cls("java/lang/Integer");
    r.longClass = cls("java/lang/Long");
    r.doubleClass = cls("java/lang/Double");
    r.numberClass = cls("java/lang/Number");
    r.getMethods = method(r.classClass, "getMethods", "()[Ljava/lang/reflect/Method;");
    r.getConstructors =
        method(r.classClass, "getConstructors", "()[Ljava/lang/reflect/Constructor;");
    r.getField = method(r.classClass, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
    r.isInstance = method(r.classClass, "isInstance", "(Ljava/lang/Object;)Z");
    r.isPrimitive = method(r.classClass, "isPrimitive", "()Z");
    r.getName = method(r.classClass, "getName", "()Ljava/lang/String;");
    r.isAssignableFrom = method(r.classClass, "isAssignableFrom", "(Ljava/lang/Class;)Z");
    r.getClass = method(r.objectClass, "getClass", "()Ljava/lang/Class;");
    r.methodName = method(r.methodClass, "getName", "()Ljava/lang/String;");
    r.methodParams = method(r.methodClass, "getParameterTypes", "()[Ljava/lang/Class;");
    r.methodModifiers = method(r.methodClass, "getModifiers", "()I");
    r.methodInvoke = method(r.methodClass, "invoke",
                            "(Ljava/lang/Object;[Ljava/lang/Object;)Ljava/lang/Object;");
    r.constructorParams = method(r.constructorClass, "getParameterTypes", "()[Ljava/lang/Class;");
    r.constructorNew =
        method(r.constructorClass, "newInstance", "([Ljava/lang/Object;)Ljava/lang/Object;");
    r.fieldGet = method(r.fieldClass, "get", "(Ljava/lang/Object;)Ljava/lang/Object;");
    r.isStatic = staticMethod(r.modifierClass, "isStatic", "(I)Z");
    r.throwableText = method(r.throwableClass, "toString", "()Ljava/lang/String;");
    r.targetCause = method(r.invocationTargetClass, "getCause", "()Ljava/lang/Throwable;");
    r.booleanOf = staticMethod(r.booleanClass, "valueOf", "(Z)Ljava/lang/Boolean;");
    r.booleanValue = method(r.booleanClass, "booleanValue", "()Z");
    r.integerOf = staticMethod(r.integerClass, "valueOf", "(I)Ljava/lang/Integer;");
    r.integerValue = method(r.integerClass, "intValue", "()I");
    r.longOf = staticMethod(r.longClass, "valueOf", "(J)Ljava/lang/Long;");
    r.longValue = method(r.longClass, "longValue", "()J");
    r.doubleOf = staticMethod(r.doubleClass, "valueOf", "(D)Ljava/lang/Double;");
    // Looked up on Number rather than Double, because unbox also uses it for Float, Short and
    // Byte. The call still runs the override of the object's own class.
    r.doubleValue = method(r.numberClass, "doubleValue", "()D");
}

JniBridge::~JniBridge() {
    JNIEnv* e = nullptr;
    // Unlike env(), this does not attach the thread and does not throw, since a destructor must
    // not let an exception out.
    if (vm_->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) != JNI_OK) {
        return;
    }
    for (auto& entry : classes_) {
        e->DeleteGlobalRef(entry.second);
    }
    const Reflection& r = *reflection_;
    // A class added to Reflection must be added to this list too, or its global reference is not
    // released.
    for (jclass c : {r.objectClass, r.classClass, r.stringClass, r.methodClass, r.constructorClass,
                     r.fieldClass, r.modifierClass, r.throwableClass, r.invocationTargetClass,
                     r.booleanClass, r.integerClass, r.longClass, r.doubleClass, r.numberClass}) {
        e->DeleteGlobalRef(c);
    }
}

JNIEnv* JniBridge::env() const {
    JNIEnv* e = nullptr;
    // The usual path: the thread is already attached and its environment is returned. The result
    // is valid on this thread alone, so methods ask again for each call instead of storing it.
    if (vm_->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) == JNI_OK) {
        return e;
    }
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr) != JNI_OK) {
        throw AndroidBridgeError("android: this thread cannot reach the Java runtime");
    }
    return e;
}

namespace {

// Ends a call that raised a Java exception with its text (the cause, for a reflected call).
void rethrowJava(JNIEnv* e, const JniBridge::Reflection& r, const std::string& what) {
    jthrowable thrown = e->ExceptionOccurred();
    if (thrown == nullptr) {
        return;
    }
    // The exception must be cleared before toString or getCause can be called on it; the local
    // reference in `thrown` keeps the object reachable.
    e->ExceptionClear();
    Local thrownRef(e, thrown);
    jobject shown = thrown;
    // Method.invoke and Constructor.newInstance wrap what the called code threw in an
    // InvocationTargetException. The wrapper's own text says little, so the cause is shown when
    // there is one.
    Local cause(e, e->IsInstanceOf(thrown, r.invocationTargetClass)
                       ? e->CallObjectMethod(thrown, r.targetCause)
                       : nullptr);
    if (cause.get() != nullptr) {
        shown = cause.get();
    }
    Local text(e, e->CallObjectMethod(shown, r.throwableText));
    // toString is Java code and may itself throw. That second exception is dropped, and if no text
    // came back the message ends in "?".
    e->ExceptionClear();
    throw AndroidBridgeError("android: " + what + " threw " +
                             (text.get() ? fromJavaString(e, text.as<jstring>()) : "?"));
}

// Whether an argument may be passed to a parameter of the given class.
bool fits(JNIEnv* e, const JniBridge::Reflection& r, jclass param, const JavaValue& arg) {
    // Compares the parameter's class name exactly. Class.getName gives "int" for the primitive and
    // "java.lang.Integer" for its box, so both forms are listed.
    auto named = [&](std::initializer_list<const char*> names) {
        Local name(e, e->CallObjectMethod(param, r.getName));
        const std::string n = fromJavaString(e, name.as<jstring>());
        for (const char* candidate : names) {
            if (n == candidate) {
                return true;
            }
        }
        return false;
    };
    const JavaValue::Variant& v = arg.variant();
    // The cases follow the order of the variant's alternatives: null, bool, int32_t, int64_t,
    // double, string, object. box() depends on the same order, so a change to the variant must be
    // carried into both switches.
    switch (v.index()) {
        case 0:
            // Null can go to a parameter of any reference type but not to a primitive one.
            return !e->CallBooleanMethod(param, r.isPrimitive);
        case 1:
            return named(
                {"boolean", "java.lang.Boolean", "java.lang.Object", "java.io.Serializable"});
        case 2:
            // There is no widening: an int32_t does not fit a "long" parameter, so the caller
            // passes an int64_t for one.
            return named({"int", "java.lang.Integer", "java.lang.Number", "java.lang.Object"});
        case 3:
            return named({"long", "java.lang.Long", "java.lang.Number", "java.lang.Object"});
        case 4:
            return named({"double", "java.lang.Double", "java.lang.Number", "java.lang.Object"});
        case 5:
            // Asks whether the parameter's type can hold a String, so CharSequence and Object
            // parameters accept text as well as String ones.
            return e->CallBooleanMethod(param, r.isAssignableFrom, r.stringClass);
        default: {
            // The cast is unchecked and relies on handles being JniObjects, as unbox makes them.
            auto* handle = static_cast<const JniObject*>(std::get<JavaObject>(v).get());
            return e->CallBooleanMethod(param, r.isInstance, handle->get());
        }
    }
}

// Returns a local reference the caller must delete, or null for a null argument. Primitives become
// their Java boxes because reflection takes arguments as an Object array and unboxes them itself.
jobject box(JNIEnv* e, const JniBridge::Reflection& r, const JavaValue& arg) {
    const JavaValue::Variant& v = arg.variant();
    switch (v.index()) {
        case 0:
            return nullptr;
        case 1:
            return e->CallStaticObjectMethod(r.booleanClass, r.booleanOf,
                                             static_cast<jboolean>(std::get<bool>(v)));
        case 2:
            return e->CallStaticObjectMethod(r.integerClass, r.integerOf,
                                             static_cast<jint>(std::get<int32_t>(v)));
        case 3:
            return e->CallStaticObjectMethod(r.longClass, r.longOf,
                                             static_cast<jlong>(std::get<int64_t>(v)));
        case 4:
            return e->CallStaticObjectMethod(r.doubleClass, r.doubleOf, std::get<double>(v));
        case 5:
            return toJavaString(e, std::get<std::string>(v));
        default:
            // A second reference to the same object, so that the caller can delete the result as
            // in the other cases without touching the handle's global reference.
            return e->NewLocalRef(
                static_cast<const JniObject*>(std::get<JavaObject>(v).get())->get());
    }
}

JavaValue unbox(JNIEnv* e, JavaVM* vm, const JniBridge::Reflection& r, jobject o) {
    // A void method run by reflection also returns null, so its result is the empty JavaValue too.
    if (o == nullptr) {
        return {};
    }
    if (e->IsInstanceOf(o, r.stringClass)) {
        return fromJavaString(e, static_cast<jstring>(o));
    }
    if (e->IsInstanceOf(o, r.booleanClass)) {
        return static_cast<bool>(e->CallBooleanMethod(o, r.booleanValue));
    }
    // Integer and Long must be tested before Number, their superclass. Otherwise they would come
    // back as doubles, and a long such as 9007199254740993 (2^53 + 1) would lose its last digit.
    if (e->IsInstanceOf(o, r.integerClass)) {
        return static_cast<int32_t>(e->CallIntMethod(o, r.integerValue));
    }
    if (e->IsInstanceOf(o, r.longClass)) {
        return static_cast<int64_t>(e->CallLongMethod(o, r.longValue));
    }
    if (e->IsInstanceOf(o, r.numberClass)) {
        return static_cast<double>(e->CallDoubleMethod(o, r.doubleValue));
    }
    // The global reference lets the object outlive the call. The caller still owns the local
    // reference `o` and frees it.
    return JavaObject(std::make_shared<JniObject>(vm, e->NewGlobalRef(o)));
}

// The first member whose parameters take the arguments; null when none does.
jobject chooseMember(JNIEnv* e, const JniBridge::Reflection& r, jobjectArray members,
                     jmethodID paramsOf, const std::string* name, bool staticOnly,
                     const JavaArgs& args) {
    const jsize count = e->GetArrayLength(members);
    for (jsize i = 0; i < count; ++i) {
        Local member(e, e->GetObjectArrayElement(members, i));
        // Constructors are passed without a name, which skips both the name test and the static
        // test.
        if (name != nullptr) {
            Local memberName(e, e->CallObjectMethod(member.get(), r.methodName));
            if (fromJavaString(e, memberName.as<jstring>()) != *name) {
                continue;
            }
            // Without a target only static methods qualify. With a target both kinds do, as
            // Method.invoke ignores the target of a static method.
            if (staticOnly &&
                !e->CallStaticBooleanMethod(r.modifierClass, r.isStatic,
                                            e->CallIntMethod(member.get(), r.methodModifiers))) {
                continue;
            }
        }
        Local params(e, e->CallObjectMethod(member.get(), paramsOf));
        auto paramArray = params.as<jobjectArray>();
        // Tested before fits, which indexes both lists in step. A variable-length parameter counts
        // as one array parameter here.
        if (e->GetArrayLength(paramArray) != static_cast<jsize>(args.size())) {
            continue;
        }
        // With no arguments the loop below does not run, so a member without parameters matches.
        bool all = true;
        for (size_t k = 0; k < args.size() && all; ++k) {
            Local param(e, e->GetObjectArrayElement(paramArray, static_cast<jsize>(k)));
            all = fits(e, r, param.as<jclass>(), args[k]);
        }
        if (all) {
            // `member` deletes its own reference when the scope ends, so the caller gets a fresh
            // one to own.
            return e->NewLocalRef(member.get());
        }
    }
    return nullptr;
}

jobjectArray boxAll(JNIEnv* e, const JniBridge::Reflection& r, const JavaArgs& args) {
    jobjectArray array = e->NewObjectArray(static_cast<jsize>(args.size()), r.objectClass, nullptr);
    for (size_t k = 0; k < args.size(); ++k) {
        // The array keeps the boxed value reachable, so the local reference can go after each
        // round.
        Local boxed(e, box(e, r, args[k]));
        e->SetObjectArrayElement(array, static_cast<jsize>(k), boxed.get());
    }
    return array;
}

}  // namespace

// The cache is keyed by the name as the caller wrote it, with dots. The returned class belongs to
// the cache and must not be deleted by callers. A failed lookup is not cached and will be tried
// again.
jclass JniBridge::classOf(const std::string& className) {
    auto found = classes_.find(className);
    if (found != classes_.end()) {
        return found->second;
    }
    JNIEnv* e = env();
    jclass local = e->FindClass(slashed(className).c_str());
    if (local == nullptr) {
        e->ExceptionClear();
        throw AndroidBridgeError("android: no class " + className);
    }
    auto global = static_cast<jclass>(e->NewGlobalRef(local));
    e->DeleteLocalRef(local);
    classes_.emplace(className, global);
    return global;
}

JavaObject JniBridge::newObject(const std::string& className, const JavaArgs& args) {
    JNIEnv* e = env();
    const Reflection& r = *reflection_;
    jclass cls = classOf(className);
    const std::string what = "new " + className;
    // getConstructors lists public constructors only, so a class with none of those ends in the
    // "no constructor" error below.
    Local constructors(e, e->CallObjectMethod(cls, r.getConstructors));
    rethrowJava(e, r, what);
    Local chosen(e, chooseMember(e, r, constructors.as<jobjectArray>(), r.constructorParams,
                                 nullptr, false, args));
    rethrowJava(e, r, what);
    if (chosen.get() == nullptr) {
        throw AndroidBridgeError("android: " + className + " has no constructor for these " +
                                 std::to_string(args.size()) + " arguments");
    }
    Local boxed(e, boxAll(e, r, args));
    Local made(e, e->CallObjectMethod(chosen.get(), r.constructorNew, boxed.get()));
    rethrowJava(e, r, what);
    return unbox(e, vm_, r, made.get()).object();
}

JavaValue JniBridge::getStatic(const std::string& className, const std::string& field) {
    JNIEnv* e = env();
    const Reflection& r = *reflection_;
    jclass cls = classOf(className);
    const std::string what = className + "." + field;
    Local name(e, toJavaString(e, field));
    // getField finds public fields, inherited ones included. A missing field raises
    // NoSuchFieldException, which the next line turns into an error, so `f` is not null after it.
    Local f(e, e->CallObjectMethod(cls, r.getField, name.get()));
    rethrowJava(e, r, what);
    // A static field is read with a null target. A primitive value arrives boxed: an int field
    // comes as an Integer and leaves unbox as an int32_t.
    Local value(e, e->CallObjectMethod(f.get(), r.fieldGet, nullptr));
    rethrowJava(e, r, what);
    return unbox(e, vm_, r, value.get());
}

// Shared by call and callStatic; a null target means a static call. `what` is used only in error
// messages.
JavaValue JniBridge::invoke(jclass cls, jobject target, const std::string& method,
                            const JavaArgs& args, const std::string& what) {
    JNIEnv* e = env();
    const Reflection& r = *reflection_;
    Local methods(e, e->CallObjectMethod(cls, r.getMethods));
    rethrowJava(e, r, what);
    Local chosen(e, chooseMember(e, r, methods.as<jobjectArray>(), r.methodParams, &method,
                                 target == nullptr, args));
    rethrowJava(e, r, what);
    if (chosen.get() == nullptr) {
        throw AndroidBridgeError("android: no method " + what + " for these " +
                                 std::to_string(args.size()) + " arguments");
    }
    Local boxed(e, boxAll(e, r, args));
    Local result(e, e->CallObjectMethod(chosen.get(), r.methodInvoke, target, boxed.get()));
    rethrowJava(e, r, what);
    return unbox(e, vm_, r, result.get());
}

JavaValue JniBridge::call(const JavaObject& target, const std::string& method,
                          const JavaArgs& args) {
    // A null handle and a handle that is not a JniObject both give null here and end in the same
    // error.
    auto* handle = dynamic_cast<const JniObject*>(target.get());
    if (handle == nullptr) {
        throw AndroidBridgeError("android: " + method + " called on null");
    }
    JNIEnv* e = env();
    // The object's class at run time, not the type a Java API declares, so methods added by a
    // subclass can be found.
    Local cls(e, e->CallObjectMethod(handle->get(), reflection_->getClass));
    return invoke(cls.as<jclass>(), handle->get(), method, args, method);
}

JavaValue JniBridge::callStatic(const std::string& className, const std::string& method,
                                const JavaArgs& args) {
    return invoke(classOf(className), nullptr, method, args, className + "." + method);
}

}  // namespace engine
