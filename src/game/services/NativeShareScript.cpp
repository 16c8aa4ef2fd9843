/*
 * Runs the share as one timed routine, so the game keeps running between capture, share sheet and
 * clean-up. isProcessing spans the routine and blocks a second press, and isFocus, updated by the
 * platform's focus callback, tells it when the player has returned. In the editor the screenshot
 * is still taken, but the sheet and the waits for it are skipped.
 */
#include "game/services/NativeShareScript.h"

#include <filesystem>

#include "engine/app/ScreenCapture.h"
#include "engine/log/Log.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "engine/services/ShareSheet.h"
#include "engine/time/Routine.h"
#include "game/core/SceneAccess.h"
#include "game/services/PlatformServices.h"

namespace {
constexpr int kSuperSize = 2;
constexpr float kWriteWait = 0.3f;
constexpr float kSheetWait = 1.0f;

bool inEditor(engine::World& world) {
    const engine::Services* s = world.services();
    return s != nullptr && s->inEditor;
}
}  // namespace

void NativeShareScript::ShareButtonPress() {
    if (isProcessing) {
        return;
    }
    engine::Log::write("usao u share");
    core::requireRef(CanvasShareObj, "CanvasShareObj").setActive(true);
    ShareScreenshot();
}

std::string NativeShareScript::screenshotPath() const {
    const engine::Services* s = world().services();
    // With no services the folder is empty, and the path is then just the file name, relative to
    // the working directory.
    const std::string folder = s != nullptr ? s->dataFolder : std::string();
    return (std::filesystem::path(folder) / kFileName).string();
}

void NativeShareScript::shareFile(const std::string& path) {
    if (engine::ShareSheet* sheet = services::share(world())) {
        sheet->share({"", kText, kChooserTitle, path, kMimeType});
    } else {
        engine::Log::write("share: this platform has no share sheet");
    }
}

void NativeShareScript::ShareScreenshot() {
    // Shared by two steps that run at different times, after this method has returned, so a local
    // string would no longer exist.
    auto path = std::make_shared<std::string>();
    engine::Routine routine;
    routine.then([this] { isProcessing = true; })
        .waitEndOfFrame()
        .then([this, path] {
            *path = screenshotPath();
            engine::captureScreenshot(world(), *path, kSuperSize);
        })
        .waitRealSeconds(kWriteWait)
        .then([this, path] {
            if (!inEditor(world())) {
                shareFile(*path);
            }
        })
        .waitRealSeconds(inEditor(world()) ? 0.0f : kSheetWait)
        .waitUntil([this] { return inEditor(world()) || isFocus; })
        .then([this] {
            if (engine::GameObject* overlay = CanvasShareObj.get()) {
                overlay->setActive(false);
            }
            isProcessing = false;
        });
    startRoutine(std::move(routine));
}

TESS_REGISTER_COMPONENT(NativeShareScript, "NativeShareScript", {
    b.field("CanvasShareObj", &NativeShareScript::CanvasShareObj)
        .method("ShareButtonPress", &NativeShareScript::ShareButtonPress);
})
