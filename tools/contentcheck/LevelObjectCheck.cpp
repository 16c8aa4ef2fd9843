/*
 * Checks a built scene for levels that cannot be won and for animations or animator flags that its
 * objects lack. checkLevelObjects first compares the level's counter with the targets in the
 * scene, then goes through the objects and picks the checks by the components each one carries.
 * Problems are appended to the caller's list, and a failed check does not stop the later ones.
 */
#include "LevelObjectCheck.h"

#include <initializer_list>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/LevelTargets.h"
#include "game/level/Counter.h"
#include "game/variants/Diamonds.h"
#include "game/variants/Panel.h"
#include "game/variants/Switch.h"
#include "game/variants/clear.h"

namespace contentcheck {

namespace {

// Counts objects that have both the tag and the Target component; a tagged object without the
// component adds nothing.
template <class Target>
int countTargets(engine::World& built, const char* tag) {
    int n = 0;
    for (engine::GameObject* o : built.findAllWithTag(tag)) {
        n += o->getComponent<Target>() != nullptr ? 1 : 0;
    }
    return n;
}

void checkTargets(engine::World& built, const std::string& where,
                  std::vector<std::string>& problems) {
    engine::GameObject* counterObject = built.find("Counter");
    const Counter* level =
        counterObject != nullptr ? counterObject->getComponent<Counter>() : nullptr;
    // A scene without a "Counter" object, or whose object lacks the component, has no target to
    // compare and passes.
    if (level == nullptr) {
        return;
    }
    if (level->typeOfGame == "Switch") {
        const int switches = countTargets<SwitchTarget>(built, "Switch");
        // The numbers must match exactly: numOfSwitches 3 with 2 switches is reported, and so is 0
        // with 0.
        if (switches < 1 || level->numOfSwitches != switches) {
            problems.push_back(where + "a switch level with numOfSwitches " +
                               std::to_string(level->numOfSwitches) + " and " +
                               std::to_string(switches) +
                               " switch(es) can never be won: the two must agree (at least 1)");
        }
    } else if (level->typeOfGame == "Diamonds") {
        const int diamonds = countTargets<DiamondTarget>(built, "Diamond");
        // Here the two numbers need not agree, since the target counts hits and not diamonds: 1
        // diamond with numOfDiamonds 5 passes.
        if (diamonds < 1 || level->numOfDiamonds < 1) {
            problems.push_back(
                where + "a diamond level with numOfDiamonds " +
                std::to_string(level->numOfDiamonds) + " and " + std::to_string(diamonds) +
                " diamond(s) can never be won: it needs a diamond and a target of at "
                "least 1 hit");
        }
    }
}

void needAnimations(const engine::GameObject& o, std::initializer_list<const char*> names,
                    const std::string& where, std::vector<std::string>& problems) {
    const auto* skeleton = o.getComponent<engine::SkeletonAnimation>();
    for (const char* name : names) {
        // An object with no skeleton at all gets one problem for each name, so a bare Switch
        // yields two.
        if (skeleton == nullptr || !skeleton->hasAnimation(name)) {
            problems.push_back(where + "\"" + o.name() + "\" plays the skeleton animation \"" +
                               name + "\", which it lacks");
        }
    }
}

void needFlag(const engine::GameObject& o, const char* flag, const std::string& where,
              std::vector<std::string>& problems) {
    const auto* animator = o.getComponent<engine::Animator>();
    const auto* controller = animator != nullptr ? animator->controller() : nullptr;
    // A missing Animator, an Animator without a controller and a controller without the parameter
    // all give the same problem. Only the parameter's name is looked up, not its type.
    if (controller == nullptr || controller->parameters.count(flag) == 0) {
        problems.push_back(where + "\"" + o.name() + "\" sets the animator flag \"" + flag +
                           "\", which its Animator lacks");
    }
}

}  // namespace

void checkLevelObjects(engine::World& built, const std::string& scene,
                       std::vector<std::string>& problems) {
    const std::string where = "scene \"" + scene + "\": ";
    checkTargets(built, where, problems);
    for (const auto& o : built.objects()) {
        if (o->getComponent<Switch>() != nullptr) {
            needAnimations(*o, {"On-Off", "Off-On"}, where, problems);
        }
        if (o->getComponent<Diamonds>() != nullptr) {
            needAnimations(*o, {"explosion", "explosion final"}, where, problems);
        }
        if (const clear* banner = o->getComponent<clear>()) {
            needFlag(*o, "isWinn", where, problems);
            // The panel is optional here: an unset one is skipped, while the banner's own flag is
            // required either way.
            if (const engine::GameObject* panel = banner->panel.get()) {
                needFlag(*panel, "isWinn", where, problems);
            }
        }
        if (o->getComponent<Panel>() != nullptr) {
            needFlag(*o, "isGameOver", where, problems);
            // This object is found by name in the whole scene, not through the Panel, and is
            // checked only if it exists.
            if (const engine::GameObject* gameOver = built.find("GameOver")) {
                needFlag(*gameOver, "isUnPaused", where, problems);
            }
        }
    }
}

}  // namespace contentcheck
