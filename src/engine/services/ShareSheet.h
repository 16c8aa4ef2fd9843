#pragma once

#include <string>

namespace engine {

// What the player hands to another app: a text with a subject, and optionally a file.
struct ShareRequest {
    std::string subject;
    std::string text;
    std::string title;     // the title of the sheet the player picks the app on
    std::string filePath;  // empty when nothing is attached
    std::string mimeType;  // of the file
};

// The platform's share sheet.
class ShareSheet {
  public:
    virtual ~ShareSheet() = default;
    virtual void share(const ShareRequest& request) = 0;
};

}  // namespace engine
