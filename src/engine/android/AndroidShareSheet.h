#pragma once

#include <string>

#include "engine/android/AndroidBridge.h"
#include "engine/services/ShareSheet.h"

namespace engine {

// The phone's share sheet, reached through the Android bridge with a "send" intent and a chooser.
// A file goes as a content address from the app's file provider on Android 7 and later, which
// other apps may open (they may not open a "file://" address there), and as a file address before.
class AndroidShareSheet final : public ShareSheet {
  public:
    static constexpr int kFirstVersionWithoutFileAddresses = 24;

    AndroidShareSheet(AndroidBridge& bridge, std::string fileProviderAuthority);
    void share(const ShareRequest& request) override;

  private:
    JavaObject fileAddress(const JavaObject& activity, const std::string& path, bool& granted);

    AndroidBridge& bridge_;
    std::string authority_;
};

}  // namespace engine
