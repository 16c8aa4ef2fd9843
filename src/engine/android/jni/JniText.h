#pragma once

#include <jni.h>

#include <string>

namespace engine {

// Texts between UTF-8 and Java's UTF-16 strings; JNI's own "UTF" calls use a modified UTF-8
// that differs for characters outside the basic plane and for NUL.
jstring toJavaString(JNIEnv* env, const std::string& utf8);
std::string fromJavaString(JNIEnv* env, jstring text);

}  // namespace engine
