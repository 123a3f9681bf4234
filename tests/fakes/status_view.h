#pragma once

#include "viewer/model/viewer_controller.h"

#include <string>
#include <vector>

namespace tyx::test {

// A viewer window that draws nothing and remembers every status text and every page it was asked to
// draw; its dialogs are cancelled.
class StatusView : public ViewerView, public ViewerPrompts {
public:
    void resetSurface() override {}
    void drawPage(int page) override { drawnPages.push_back(page); }
    bool setZoom(double) override { return true; }
    void resetScroll() override {}
    void setStatusText(const std::string& text) override { statuses.push_back(text); }
    std::string statusText() const override { return statuses.empty() ? "" : statuses.back(); }
    void setBusy(bool) override {}
    void setCaption(const std::string&) override {}
    void updateToolbar() override {}
    std::optional<std::string> askPage() override { return std::nullopt; }

    std::vector<int> drawnPages;
    std::vector<std::string> statuses;
};

} // namespace tyx::test
