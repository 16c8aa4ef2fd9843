#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/math/Vec.h"

struct SDL_Surface;

namespace engine {

// The look a picture is prepared in, so a renderer that works on the processor copies it as it
// is: scaled to width x height (0 keeps its own size), mirrored, and multiplied by a tint.
struct PictureShape {
    int width = 0;
    int height = 0;
    bool flipX = false;
    bool flipY = false;
    Color tint;

    bool ownSize() const { return width <= 0 || height <= 0; }
};

// Decodes sprite pictures, and scales them to the size they will be drawn at, on worker threads
// ahead of need, so the first frame does not wait for each file in turn. It makes surfaces only:
// textures belong to the renderer's thread.
class PictureLoader {
  public:
    struct Picture {
        SDL_Surface* surface = nullptr;  // owned by whoever takes it
        bool opaque = false;             // no transparent pixel; then stored without alpha
        bool uniform = false;            // every pixel the same: it can be drawn as a fill
        std::string error;               // why there is no surface
    };

    PictureLoader() = default;
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    // A shape of its own size stands for the picture as stored.
    static std::string key(const std::string& file, const PictureShape& shape);
    // Queues a picture; one already asked for is not queued twice.
    void request(const std::string& file, const PictureShape& shape);
    // Queues pictures together: the workers they need are all made before the first starts, as
    // making a thread waits while a running one maps fresh memory in.
    void request(const std::vector<std::pair<std::string, PictureShape>>& pictures);
    bool requested(const std::string& key) const;
    // The queued picture, waiting for it if it is not ready; nothing if it was never asked for.
    std::optional<Picture> take(const std::string& key);

    // Frees finished pictures nobody took (asked for a frame that came out otherwise).
    void discardUntaken();

    // Decodes (and shapes) on the calling thread; a null surface when the file cannot be read.
    static Picture load(const std::string& file, const PictureShape& shape);

  private:
    struct Job {
        std::string key;
        std::string file;
        PictureShape shape;
    };
    void work();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;
    std::map<std::string, std::optional<Picture>> results_;  // empty while its job runs or waits
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

}  // namespace engine
