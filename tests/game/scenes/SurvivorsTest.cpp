#include <gtest/gtest.h>

#include "game/services/MonetizationManager.h"
#include "game/support/LevelWorld.h"

namespace {

// The advert manager lives for the whole run; a second one that a scene might bring gives way,
// and the load counter of the first carries on.
TEST(Survivors, ASecondAdvertManagerDoesNotStay) {
    testlevel::LevelWorld lw;
    lw.step();
    MonetizationManager& first = lw.comp<MonetizationManager>("MonetizationManager");
    first.IncreaseSceneCounter();
    lw.world().createObject("MonetizationManager").addComponent<MonetizationManager>();
    lw.step(2);
    int copies = 0;
    for (const auto& o : lw.world().objects()) {
        copies += o->name() == "MonetizationManager" ? 1 : 0;
    }
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(lw.comp<MonetizationManager>("MonetizationManager").GetSceneCounter(), 1);
    lw.world().loadScene("Level 7");
    lw.step(2);
    EXPECT_EQ(lw.comp<MonetizationManager>("MonetizationManager").GetSceneCounter(), 1)
        << "it survives the load";
}

}  // namespace
