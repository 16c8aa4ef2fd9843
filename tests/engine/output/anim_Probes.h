#pragma once

#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/scene/World.h"

namespace animtest {

// A frame length that adds up exactly, so clip times land on their keys.
constexpr float kFrame = 0.0625f;

// Hears the animation events that call it.
class AnimProbe : public engine::Component {
  public:
    void say(const std::string& word) { heard.push_back(word); }
    std::vector<std::string> heard;
};

// The pause state's part that the pause panel's closing clip calls.
class PauseProbe : public engine::Component {
  public:
    void SetTimeScale() {
        world().time().setTimeScale(1.0f);
        ++calls;
    }
    int calls = 0;
};

inline engine::WorldConfig config() {
    engine::WorldConfig c;
    c.contentDir = std::string(TESSAROLL_TEST_FIXTURES) + "/anim";
    c.assetDir = c.contentDir;
    return c;
}

}  // namespace animtest
