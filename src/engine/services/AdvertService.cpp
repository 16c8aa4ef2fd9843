/*
 * Turns an advert's result into a fixed lowercase word for log lines.
 */
#include "engine/services/AdvertService.h"

namespace engine {

const char* advertResultName(AdvertResult result) {
    switch (result) {
        case AdvertResult::Failed:
            return "failed";
        case AdvertResult::Skipped:
            return "skipped";
        case AdvertResult::Finished:
            return "finished";
    }
    // Reached only by a number outside the enum, such as a cast 7.
    return "unknown";
}

}  // namespace engine
