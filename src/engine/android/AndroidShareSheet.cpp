/*
 * Shares a text, with an optional file, by building an Android send intent through the bridge and
 * opening the system's chooser on the current activity. Failed bridge calls throw
 * AndroidBridgeError out of share; only a missing activity is logged and dropped.
 */
#include "engine/android/AndroidShareSheet.h"

#include "engine/log/Log.h"

namespace engine {

namespace {
constexpr const char* kIntent = "android.content.Intent";
}

AndroidShareSheet::AndroidShareSheet(AndroidBridge& bridge, std::string fileProviderAuthority)
    : bridge_(bridge), authority_(std::move(fileProviderAuthority)) {}

JavaObject AndroidShareSheet::fileAddress(const JavaObject& activity, const std::string& path,
                                          bool& granted) {
    const int sdk = bridge_.getStatic("android.os.Build$VERSION", "SDK_INT").int32();
    if (sdk < kFirstVersionWithoutFileAddresses) {
        granted = false;
        return bridge_.callStatic("android.net.Uri", "parse", {"file://" + path}).object();
    }
    granted = true;
    JavaObject file = bridge_.newObject("java.io.File", {path});
    return bridge_
        .callStatic("androidx.core.content.FileProvider", "getUriForFile",
                    {activity, authority_, file})
        .object();
}

void AndroidShareSheet::share(const ShareRequest& request) {
    JavaObject activity = bridge_.currentActivity();
    if (!activity) {
        Log::write("share: no Android activity to share from");
        return;
    }
    JavaObject intent = bridge_.newObject(kIntent, {});
    bridge_.call(intent, "setAction", {bridge_.getStatic(kIntent, "ACTION_SEND")});
    if (!request.filePath.empty()) {
        bool granted = false;
        JavaObject address = fileAddress(activity, request.filePath, granted);
        bridge_.call(intent, "putExtra", {bridge_.getStatic(kIntent, "EXTRA_STREAM"), address});
        // A FileProvider address is closed to the receiving app unless the intent carries this
        // flag.
        if (granted) {
            bridge_.call(intent, "addFlags",
                         {bridge_.getStatic(kIntent, "FLAG_GRANT_READ_URI_PERMISSION")});
        }
    }
    if (!request.subject.empty()) {
        bridge_.call(intent, "putExtra",
                     {bridge_.getStatic(kIntent, "EXTRA_SUBJECT"), request.subject});
    }
    bridge_.call(intent, "putExtra", {bridge_.getStatic(kIntent, "EXTRA_TEXT"), request.text});
    // Without a file the type is text/plain and request.mimeType is ignored; with one, the type
    // describes the file although the text goes along too.
    bridge_.call(intent, "setType",
                 {request.filePath.empty() ? std::string("text/plain") : request.mimeType});
    JavaObject chooser =
        bridge_.callStatic(kIntent, "createChooser", {intent, request.title}).object();
    bridge_.call(activity, "startActivity", {chooser});
}

}  // namespace engine
