/*
 * Gives each request status a short lower-case phrase for messages.
 */
#include "engine/services/GamesService.h"

namespace engine {

const char* toString(RequestStatus status) {
    switch (status) {
        case RequestStatus::Success:
            return "success";
        case RequestStatus::NotSignedIn:
            return "not signed in";
        case RequestStatus::UnknownId:
            return "unknown id";
        case RequestStatus::BadInput:
            return "bad input";
        case RequestStatus::InternalError:
            return "internal error";
        case RequestStatus::TimeoutError:
            return "timed out";
    }
    // Only a value outside the enumerators, such as a cast integer, falls through the switch to
    // here.
    return "unknown status";
}

}  // namespace engine
