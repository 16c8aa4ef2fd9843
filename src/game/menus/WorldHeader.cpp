#include "game/menus/WorldHeader.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "engine/ui/UiElements.h"
#include "game/core/SceneAccess.h"

int WorldHeader::worldAt(float scroll) {
    const int row = std::max(0, static_cast<int>(std::lround(scroll / kRowHeight)));
    // The last level of the top row names the world, so a row shared by two worlds counts as
    // the later one, where that world's arrow leads.
    const int level = row * kLevelsPerRow + kLevelsPerRow;
    return std::clamp((level - 1) / kLevelsPerWorld, 0, kWorlds - 1);
}

void WorldHeader::update() {
    const engine::Vec2 at =
        core::requireComponent<engine::RectTransform>(core::requireRef(panel, "WorldHeader.panel"))
            .anchoredPosition();
    const int world = worldAt(at.y);
    if (world == shownWorld) {
        return;
    }
    shownWorld = world;
    // The title's drop shadow is a text of its own, so it must change with the face.
    const std::string name = "WORLD " + std::to_string(world + 1);
    core::requireRef(title, "WorldHeader.title").setText(name);
    core::requireRef(titleShadow, "WorldHeader.titleShadow").setText(name);
    const int first = world * kLevelsPerWorld + 1;
    core::requireRef(subtitle, "WorldHeader.subtitle")
        .setText("Levels " + std::to_string(first) + " - " +
                 std::to_string(first + kLevelsPerWorld - 1));
    for (int k = 0; k < kWorlds - 1; ++k) {
        core::requireChild(gameObject(), "Right" + std::to_string(k)).setActive(k == world);
        core::requireChild(gameObject(), "Left" + std::to_string(k)).setActive(k + 1 == world);
    }
}

TESS_REGISTER_COMPONENT(WorldHeader, "WorldHeader", {
    b.field("panel", &WorldHeader::panel)
        .field("title", &WorldHeader::title)
        .field("titleShadow", &WorldHeader::titleShadow)
        .field("subtitle", &WorldHeader::subtitle);
})
