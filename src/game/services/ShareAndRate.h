#pragma once

#include <string>

#include "engine/object/Component.h"

// Recommends the game through the platform's share sheet: its title and a text with the store
// page link, without a picture.
class ShareAndRate final : public engine::Component {
  public:
    static constexpr const char* kTitle = "Tessaroll";
    static constexpr const char* kTextStart = "Check out this new awesome arcade game : ";
    // The build setting that holds the store page link.
    static constexpr const char* kSettings = "store";

    void StartShare();
    // The recommendation with the store page link of the build.
    std::string recommendation() const;

  private:
    void TakeSSAndShare();
};
