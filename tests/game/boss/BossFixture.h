#pragma once

// Boss levels for tests: the real level template and boss kinds, with bosses placed by the test.

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/UiElements.h"
#include "game/support/LevelWorld.h"
#include "game/variants/Boss.h"
#include "game/variants/BossAnimation.h"
#include "game/variants/BossShooting.h"
#include "game/variants/HealthBar.h"

namespace testboss {

using testlevel::json;

// A boss of one of the kinds of the boss template at (x, y), with its Boss fields changed by
// `bossFields` and its BossAnimation fields by `animationFields`.
inline json boss(const std::string& name, float x, float y, json bossFields = json::object(),
                 json animationFields = json::object(), const std::string& kind = "bossVolt") {
    json o = {{"kind", kind}, {"name", name}, {"position", {x, y}}};
    o["set"] = json::object();
    if (!bossFields.empty()) {
        o["set"]["Boss"] = bossFields;
    }
    if (!animationFields.empty()) {
        o["set"]["BossAnimation"] = animationFields;
    }
    return o;
}

inline testlevel::SceneSpec bossLevel(const std::vector<json>& bosses,
                                      const std::string& name = "Level 15 Boss",
                                      int numberOfBosses = 1) {
    testlevel::SceneSpec spec;
    spec.name = name;
    spec.include = json::array({"Level Template", "Bosses"});
    spec.objects = json::array();
    for (const json& b : bosses) {
        spec.objects.push_back(b);
    }
    spec.overrides = {
        {{"object", "Counter"}, {"component", "Counter"}, {"fields", {{"typeOfGame", "Boss"}}}},
        {{"object", "BossCanvas/BossHealth/Fill"},
         {"component", "HealthBar"},
         {"fields", {{"numberOfBosses", numberOfBosses}}}}};
    return spec;
}

inline engine::Image& healthBarImage(testlevel::LevelWorld& lw) {
    return *lw.obj("BossCanvas")
                .transform()
                .find("BossHealth")
                ->transform()
                .find("Fill")
                ->getComponent<engine::Image>();
}

}  // namespace testboss

// The boss components' internal state, where a rule's outcome cannot be seen from outside.
struct BossShootingTestAccess {
    static float timer(BossShooting& s) { return s.timer; }
    static float timer1(BossShooting& s) { return s.timer1; }
};
