#pragma once

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

// The picture the software renderer draws into: the one it was made for, else its window's.
SDL_Surface* softwareOutput(SDL_Renderer* renderer, SDL_Surface* given);

// Copies a picture at its own size into the software renderer's output picture, exactly as that
// renderer copies a texture of it (the same blit, clipped alike, without colour modulation), with
// no texture made: a texture would cost a fresh copy of the picture. What was asked for before is
// drawn first. False where it cannot (a target texture is set, no output picture).
bool copyIntoOutput(SDL_Renderer* renderer, SDL_Surface* output, SDL_Surface* picture,
                    const SDL_Rect& dst, bool blend);

}  // namespace engine
