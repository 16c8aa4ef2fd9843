/*
 * Runs each of four menu scenes for five seconds and renders it to a PNG; the test checks only
 * that rendering reports success, not how the picture looks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/app/ScreenCapture.h"
#include "game/menus/MenuWorld.h"

namespace {

std::string shotPath(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(TESSAROLL_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    return (dir / ("menu-" + name + ".png")).string();
}

TEST(MenuLook, EveryMenuDraws) {
    for (const char* scene : {"Main Menu", "Level Menu", "Are you sure", "EndScene"}) {
        menutest::MenuWorld w(scene);
        w.stepSeconds(5.0f);
        std::string name = scene;
        for (char& c : name) {
            // "Level Menu" ends up in menu-Level-Menu.png.
            c = c == ' ' ? '-' : c;
        }
        EXPECT_TRUE(engine::renderWorldToPng(w.world(), 540, 960, shotPath(name)));
    }
}

}  // namespace
