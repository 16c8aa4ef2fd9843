#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace engine {

// Decodes sprite pictures, and scales them to the size they will be drawn at, on worker threads
// ahead of need, so the first frame does not wait for each file in turn. It makes surfaces only:
// textures belong to the renderer's thread.
class PictureLoader {
  public:
    struct Picture {
        SDL_Surface* surface = nullptr;  // owned by whoever takes it
        bool opaque = false;             // no transparent pixel; then stored without alpha
    };

    PictureLoader() = default;
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    // Width and height 0 keep the picture's own size.
    static std::string key(const std::string& file, int width, int height, bool flipX, bool flipY);
    // Queues a picture; one already asked for is not queued twice.
    void request(const std::string& file, int width, int height, bool flipX, bool flipY);
    bool requested(const std::string& key) const;
    // The queued picture, waiting for it if it is not ready; nothing if it was never asked for.
    std::optional<Picture> take(const std::string& key);

    // Frees finished pictures nobody took (asked for a frame that came out otherwise).
    void discardUntaken();

    // Decodes (and scales) on the calling thread; a null surface when the file cannot be read.
    static Picture load(const std::string& file, int width, int height, bool flipX, bool flipY);

  private:
    struct Job {
        std::string key;
        std::string file;
        int width;
        int height;
        bool flipX;
        bool flipY;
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
