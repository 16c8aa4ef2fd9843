/*
 * Connects the app's life cycle to the native library: start loads the settings, builds the
 * NativeLibManager and opens a session, and onApplicationPause ends or reopens it. m_Started is
 * true only if Init succeeded, whereas the manager exists either way.
 */
#include "game/services/OrviSdk.h"

#include <stdexcept>

#include "engine/scene/FieldValues.h"
#include "game/services/PlatformServices.h"

namespace Mirovex {

void OrviSdk::start() {
    if (m_IsDuplicate) {
        return;
    }
    settings = QeltSettings::Load(world().resources());
    if (!settings) {
        throw std::runtime_error(std::string("no publisher settings at \"") +
                                 QeltSettings::kResourcePath + "\"");
    }
    // Copied before Init runs, because Init reads these fields back through m_Instance.
    m_ApiKey = settings->APIKey;
    m_GameID = settings->GameID;
    m_DevMode = settings->developerMode;
    m_NativeLibManager = std::make_unique<NativeLibManager>(services::android(world()));
    if (m_NativeLibManager->Init()) {
        m_NativeLibManager->StartSession();
        m_Started = true;
    }
}

void OrviSdk::onApplicationPause(bool is_paused) {
    // Without a running library there is no session to end or reopen, so the pause is ignored
    // rather than treated as an error.
    if (!m_Started) {
        return;
    }
    if (!m_NativeLibManager) {
        throw std::runtime_error(kNotStarted);
    }
    if (is_paused) {
        m_NativeLibManager->EndSession();
    } else {
        m_NativeLibManager->StartSession();
    }
}

void OrviSdk::SendEvent(const std::string& custom_message) {
    // Throws only before start has built the manager; if Init found no activity, the manager
    // exists and drops the event silently.
    if (!m_NativeLibManager) {
        throw std::runtime_error(kNotStarted);
    }
    m_NativeLibManager->SendCustomEvent(custom_message);
}

std::string OrviSdk::GetAttribution() {
    if (!m_NativeLibManager) {
        // Differs from the empty text that the manager returns when it exists but its library did
        // not start.
        return "UNKNOWN";
    }
    return m_NativeLibManager->GetAttribution();
}

}  // namespace Mirovex

TESS_REGISTER_COMPONENT(Mirovex::OrviSdk, "OrviSdk", {})
