#pragma once

#include <optional>
#include <string>

#include "engine/object/Component.h"

// The level's music, on "pozadina1": each level start draws one of nine tracks (four on boss
// levels) and remembers it in the progress record.
class MusicHandler final : public engine::Component {
  public:
    // The bare track name ("track1" ... "track9") for a draw r and the track that played last.
    static std::string trackFor(float r, bool bossLevel,
                                const std::optional<std::string>& previous);

    void awake() override;
    void start() override;
    void update() override;
    void LoadSaveManager();

    const std::string& getMusicTrack() const { return musicTrack; }
    bool getMusicOn() const { return musicOn; }

  private:
    std::optional<std::string> track;
    std::string musicTrack;
    bool musicOn = false;
};
