#pragma once

#include <memory>
#include <string>

#include "engine/services/LocalAdvertService.h"

namespace engine {
class World;
}

// The desktop's advert player as the build's settings (content/settings/adverts.json) describe
// it; the environment variable TESSAROLL_ADVERTS ("ready", "never", "failing") overrides the
// availability. A bad value is reported in `warning` and adverts are then never shown.
std::unique_ptr<engine::LocalAdvertService> makeDesktopAdverts(engine::World& world,
                                                               std::string& warning);
