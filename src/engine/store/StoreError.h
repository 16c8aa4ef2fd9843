#pragma once

#include <stdexcept>

namespace engine {

// A store that cannot be opened, read or written; the message names the file or folder.
class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
