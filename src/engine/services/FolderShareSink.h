#pragma once

#include <string>

#include "engine/services/ShareSheet.h"

namespace engine {

// The desktop's share sheet: each share becomes files in a "shared" folder of the data folder (the
// attached picture and a text file with the subject, text and title), and a log line says where.
class FolderShareSink final : public ShareSheet {
  public:
    explicit FolderShareSink(std::string dataFolder);
    void share(const ShareRequest& request) override;

    std::string folder() const;
    // The files of the last share; empty before the first.
    const std::string& lastText() const { return lastText_; }
    const std::string& lastFile() const { return lastFile_; }

  private:
    std::string dataFolder_;
    std::string lastText_;
    std::string lastFile_;
    int sequence_ = 0;
};

}  // namespace engine
