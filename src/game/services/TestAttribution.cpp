/*
 * Polls the publisher's component for the attribution status through one routine, built in full
 * before it starts: up to kMaxTries pairs of a question and a wait, then a closing step. The steps
 * share a Poll record, held by shared_ptr because they run after CheckAttribution has returned.
 */
#include "game/services/TestAttribution.h"

#include <memory>

#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "engine/time/Routine.h"
#include "engine/ui/UiElements.h"
#include "game/core/SceneAccess.h"
#include "game/services/OrviSdk.h"

namespace {
constexpr const char* kUnknown = "UNKNOWN";
}

void TestAttribution::start() {
    CheckAttribution();
}

void TestAttribution::CheckAttribution() {
    struct Poll {
        std::string answer = kUnknown;
        int count = 0;
        bool ended = false;
    };
    auto poll = std::make_shared<Poll>();
    // The loop tests its condition after each wait; once it fails the object goes.
    auto end = [this, poll] {
        // Both a question step and the closing step can get here; the flag lets only the first
        // call destroy the object.
        if (!poll->ended) {
            poll->ended = true;
            world().destroy(gameObject());
        }
    };
    engine::Routine routine;
    for (int i = 0; i < kMaxTries; ++i) {
        routine
            .then([this, poll, end] {
                // This judges the answer of the step before. If the third question brings a known
                // status, its line is written at once and the fourth step removes the object a
                // second later. The closing step does the same for the twentieth answer.
                if (poll->answer != kUnknown) {
                    end();
                    return;
                }
                Mirovex::OrviSdk* sdk = Mirovex::OrviSdk::m_Instance;
                if (sdk == nullptr) {
                    throw engine::MissingObjectError("no OrviSdk (the publisher's component)");
                }
                poll->answer = sdk->GetAttribution();
                engine::Text& text = core::requireRef(m_ScrollText, "m_ScrollText");
                text.setText(text.text() + "Attribution status: " + poll->answer + "\n");
                ++poll->count;
            })
            .waitSeconds(1.0f);
    }
    routine.then(end);
    startRoutine(std::move(routine));
}

TESS_REGISTER_COMPONENT(TestAttribution, "TestAttribution",
                        { b.field("m_ScrollText", &TestAttribution::m_ScrollText); })
