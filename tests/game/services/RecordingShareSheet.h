#pragma once

#include <vector>

#include "engine/services/ShareSheet.h"

// A share sheet that keeps what it was handed.
class RecordingShareSheet final : public engine::ShareSheet {
  public:
    void share(const engine::ShareRequest& request) override { requests.push_back(request); }
    std::vector<engine::ShareRequest> requests;
};
