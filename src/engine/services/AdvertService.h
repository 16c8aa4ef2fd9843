#pragma once

#include <functional>
#include <string>

namespace engine {

// How a shown advert ended, in the service's own numbering.
enum class AdvertResult { Failed = 0, Skipped = 1, Finished = 2 };

const char* advertResultName(AdvertResult result);

// The platform's video-advert service: initialised with a game id, asked whether a placement is
// ready, asked to show one. The outcome arrives on the main thread through the callback.
class AdvertService {
  public:
    using Done = std::function<void(AdvertResult)>;

    virtual ~AdvertService() = default;

    virtual void initialize(const std::string& gameId) = 0;
    virtual bool isReady(const std::string& placement) const = 0;
    virtual void show(const std::string& placement, Done done) = 0;
};

}  // namespace engine
