/*
 * Compares the goal stored in a level's Counter component with the targets present in the built
 * world, and appends a message to the caller's list when the level could not be won. Targets are
 * found by tag and then confirmed by component. Nothing is reported without a Counter, or for a
 * typeOfGame other than the two handled here.
 */
#include "TargetCheck.h"

#include "engine/object/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/LevelTargets.h"
#include "game/level/Counter.h"

namespace contentcheck {

namespace {

template <class Target>
int countTargets(engine::World& built, const char* tag) {
    int n = 0;
    for (engine::GameObject* o : built.findAllWithTag(tag)) {
        // The tag alone is not enough: a tagged object without the component adds 0.
        n += o->getComponent<Target>() != nullptr ? 1 : 0;
    }
    return n;
}

}  // namespace

void checkLevelTargets(engine::World& built, const std::string& scene,
                       std::vector<std::string>& problems) {
    engine::GameObject* counterObject = built.find("Counter");
    const Counter* level =
        counterObject != nullptr ? counterObject->getComponent<Counter>() : nullptr;
    if (level == nullptr) {
        return;
    }
    const std::string where = "scene \"" + scene + "\": ";
    if (level->typeOfGame == "Switch") {
        const int switches = countTargets<SwitchTarget>(built, "Switch");
        // Two switches with numOfSwitches 3 fail, and so does 0 with 0, which equality alone would
        // pass.
        if (switches < 1 || level->numOfSwitches != switches) {
            problems.push_back(where + "a switch level with numOfSwitches " +
                               std::to_string(level->numOfSwitches) + " and " +
                               std::to_string(switches) +
                               " switch(es) can never be won: the two must agree (at least 1)");
        }
    } else if (level->typeOfGame == "Diamonds") {
        const int diamonds = countTargets<DiamondTarget>(built, "Diamond");
        // Unlike switches, the numbers need not match: one diamond with a target of 5 hits passes.
        if (diamonds < 1 || level->numOfDiamonds < 1) {
            problems.push_back(
                where + "a diamond level with numOfDiamonds " +
                std::to_string(level->numOfDiamonds) + " and " + std::to_string(diamonds) +
                " diamond(s) can never be won: it needs a diamond and a target of at "
                "least 1 hit");
        }
    }
}

}  // namespace contentcheck
