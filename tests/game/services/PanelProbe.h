#pragma once

#include <string>
#include <vector>

#include "engine/object/Component.h"

// Stands in for the options panel's save/load panel: records what the cloud save shows on it.
class PanelProbe final : public engine::Component {
  public:
    void OpenSaveLoadPanel() {
        history.push_back("open");
        open = true;
    }
    void SetSaveLoadText(const std::string& text) { history.push_back(text); }
    void CloseSaveLoadPanel() {
        history.push_back("close");
        open = false;
    }

    std::vector<std::string> history;
    bool open = false;
};
