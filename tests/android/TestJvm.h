#pragma once

#include <jni.h>

#include <memory>
#include <string>

#include "engine/android/jni/JniBridge.h"

namespace testjvm {

// The desktop JVM of this test program, with the Java fakes on its class path; created on first
// use and kept for the life of the process, as a process can create only one.
JavaVM* vm();

// A bridge over that JVM.
engine::JniBridge& bridge();

// What the fakes were asked since the last call, one call per line.
std::string takeCalls();

}  // namespace testjvm
