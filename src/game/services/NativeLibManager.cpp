/*
 * Forwards session, event and attribution calls to static methods of a Java class through the
 * Android bridge. Init must come first: it sets m_JavaLib, and the other methods test that value
 * to decide whether to call Java at all.
 */
#include "game/services/NativeLibManager.h"

#include "engine/android/AndroidBridge.h"
#include "engine/scene/World.h"
#include "game/services/OrviSdk.h"

namespace Mirovex {

bool NativeLibManager::Init() {
    // The settings are read from the shared OrviSdk instance, which must have filled in its key,
    // id and mode before it calls Init.
    OrviSdk* sdk = OrviSdk::m_Instance;
    if (sdk == nullptr) {
        throw engine::MissingObjectError("no OrviSdk (the publisher's component) in the game");
    }
    m_DevModeEvents = sdk->m_DevMode;
    engine::JavaObject activity = bridge_.currentActivity();
    if (!activity) {
        // Leaves m_JavaLib empty, so later reports are dropped and GetAttribution returns an empty
        // text.
        return false;
    }
    m_JavaLib = kLibraryClass;
    // The manager instance is created before initialize is called on the class.
    bridge_.callStatic(*m_JavaLib, "createLibManagerInstance", {});
    engine::JavaValue context = bridge_.call(activity, "getApplicationContext", {});
    bridge_.callStatic(*m_JavaLib, "initialize",
                       {context, sdk->m_ApiKey, sdk->m_GameID, m_DevModeEvents});
    return true;
}

void NativeLibManager::StartSession() {
    if (m_JavaLib) {
        bridge_.callStatic(*m_JavaLib, "startSession", {});
    }
}

void NativeLibManager::EndSession() {
    if (m_JavaLib) {
        bridge_.callStatic(*m_JavaLib, "endSession", {});
    }
}

void NativeLibManager::SendCustomEvent(const std::string& custom_message) {
    if (m_JavaLib) {
        bridge_.callStatic(*m_JavaLib, "sendEvent", {custom_message});
    }
}

std::string NativeLibManager::GetAttribution() {
    if (!m_JavaLib) {
        return "";
    }
    return bridge_.callStatic(*m_JavaLib, "getAttribution", {}).text();
}

}  // namespace Mirovex
