#pragma once

#include <stdexcept>

// A stored progress document that cannot be read as a progress record; the message says why.
class SaveFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
