/*
 * Hands a recommendation to the platform's share sheet at the end of the frame: the registered
 * StartShare queues a routine, and its single step finds the sheet, composes the text and shares
 * it.
 */
#include "game/services/ShareAndRate.h"

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "engine/services/ShareSheet.h"
#include "engine/time/Routine.h"
#include "game/services/PlatformServices.h"

void ShareAndRate::StartShare() {
    TakeSSAndShare();
}

std::string ShareAndRate::recommendation() const {
    const nlohmann::json* settings = world().resources().settings(kSettings);
    // The tests run left to right, so at() is reached only when the key exists, and a link that is
    // not text ends in the error below, not in a JSON exception.
    if (settings == nullptr || !settings->contains("storePageLink") ||
        !settings->at("storePageLink").is_string()) {
        throw std::runtime_error("content/settings/store.json has no text \"storePageLink\"");
    }
    return kTextStart + settings->at("storePageLink").get<std::string>();
}

void ShareAndRate::TakeSSAndShare() {
    engine::Routine routine;
    routine.waitEndOfFrame().then([this] {
        engine::ShareSheet* sheet = services::share(world());
        // Checked before the text is composed, so a platform without a sheet logs one line and
        // does not read the store setting.
        if (sheet == nullptr) {
            engine::Log::write("share: this platform has no share sheet");
            return;
        }
        engine::ShareRequest request;
        request.subject = kTitle;
        request.text = recommendation();
        request.title = kTitle;
        sheet->share(request);
    });
    startRoutine(std::move(routine));
}

TESS_REGISTER_COMPONENT(ShareAndRate, "ShareAndRate",
                        { b.method("StartShare", &ShareAndRate::StartShare); })
