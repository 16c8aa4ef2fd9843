#pragma once

#include <optional>
#include <string>

namespace engine {
class AndroidBridge;
}

namespace Mirovex {

// The bridge to the publisher's native attribution library, through the Android runtime. Off the
// phone there is no activity, so it never starts and every report is dropped.
class NativeLibManager {
  public:
    // The library's manager class.
    static constexpr const char* kLibraryClass = "com.mirovex.orvi.OrviLibManager";

    explicit NativeLibManager(engine::AndroidBridge& bridge) : bridge_(bridge) {}

    // Starts the library with the settings of the OrviSdk instance; false without an activity.
    bool Init();
    void StartSession();  // the app came to the foreground
    void EndSession();    // the app went to the background
    void SendCustomEvent(const std::string& custom_message);
    // What the library knows of how the player found the game; empty before it started.
    std::string GetAttribution();

    bool m_DevModeEvents = true;
    // The library's class, once found.
    std::optional<std::string> m_JavaLib;

  private:
    engine::AndroidBridge& bridge_;
};

}  // namespace Mirovex
