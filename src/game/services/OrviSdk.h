#pragma once

#include <memory>
#include <string>

#include "game/services/NativeLibManager.h"
#include "game/services/PersistentSingleton.h"
#include "game/services/QeltSettings.h"

namespace Mirovex {

// The publisher's component, once for the whole run: it starts the native attribution library
// with the build's settings, tells it when the app goes to the background and comes back, and
// answers the attribution status the library knows.
class OrviSdk final : public PersistentSingleton<OrviSdk> {
  public:
    static constexpr const char* kNotStarted = "NativeLibManager not yet started";

    void start() override;
    void onApplicationPause(bool is_paused) override;

    void SendEvent(const std::string& custom_message);
    std::string GetAttribution();

    std::string m_ApiKey;
    std::string m_GameID;
    bool m_DevMode = true;
    std::unique_ptr<NativeLibManager> m_NativeLibManager;
    std::shared_ptr<QeltSettings> settings;
    bool m_Started = false;
};

}  // namespace Mirovex
