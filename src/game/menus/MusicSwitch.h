#pragma once

namespace engine {
class GameObject;
}

namespace menus {

// The per-frame rule of both music players: silent while the switch is off; otherwise a source
// that stopped (a track that ended, a pause from elsewhere) starts again at once.
void followMusicSwitch(engine::GameObject& player, bool musicOn);

}  // namespace menus
