#pragma once

namespace engine {

// Registers the engine's own component types (bodies, colliders, sources, renderers, ...) once.
void registerBuiltinComponents();

}  // namespace engine
