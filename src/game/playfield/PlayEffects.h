#pragma once

namespace engine {
class World;
}

// Changes to the balls and the paddle that both a caught pickup and a boss bullet's penalty make.
namespace effects {

// Every ball that is not small shrinks by 0.1 (a big one becomes normal); a small one restarts
// its 5 s.
void shrinkBalls(engine::World& world);
// The paddle shrinks by 0.2 (a big one becomes normal); a small one restarts its 5 s.
void shrinkPaddle(engine::World& world);
// Every ball becomes fast; a fast one restarts its 10 s.
void speedUpBalls(engine::World& world);

}  // namespace effects
