#pragma once

#include "viewer/viewer_controller.h"

#include <deque>
#include <string>
#include <vector>

namespace tyx::test {

// A viewer window that draws nothing and remembers every status text and every page it was asked to
// draw. Its go-to dialog is cancelled; its file dialogs answer from chosenFiles (Cancel once used up)
// and its progress box from stepsBeforeCancel.
class StatusView : public ViewerView, public ViewerPrompts {
public:
    void resetSurface() override {}
    void drawPage(int page) override { drawnPages.push_back(page); }
    bool setZoom(double) override { return true; }
    void resetScroll() override {}
    void setStatusText(const std::string& text) override { statuses.push_back(text); }
    // The text the panel shows now.
    std::string statusText() const { return statuses.empty() ? "" : statuses.back(); }
    void setBusy(bool) override {}
    void setCaption(const std::string&) override {}
    void updateToolbar() override {}
    std::optional<std::string> pagePicture(PictureFormat format, std::string& reason) override {
        pictureFormats.push_back(format);
        if (!pictureBytes)
            reason = pictureFailure;
        return pictureBytes;
    }
    std::optional<std::string> askPage() override { return std::nullopt; }
    std::optional<ChosenFile> chooseFile(const FileQuestion& question) override {
        questions.push_back(question);
        if (chosenFiles.empty())
            return std::nullopt;
        const ChosenFile chosen = chosenFiles.front();
        chosenFiles.pop_front();
        return chosen;
    }
    void withProgress(const std::function<void(const WorkStep& step)>& work) override {
        int steps = 0;
        work([this, &steps](int, int, const std::string&) {
            return stepsBeforeCancel < 0 || steps++ < stepsBeforeCancel;
        });
    }

    std::vector<int> drawnPages;
    std::vector<std::string> statuses;
    std::optional<std::string> pictureBytes = "picture";
    std::string pictureFailure;
    std::vector<PictureFormat> pictureFormats;
    std::deque<ChosenFile> chosenFiles;
    std::vector<FileQuestion> questions;
    int stepsBeforeCancel = -1; // the steps a progress box takes before the user cancels; -1: never
};

} // namespace tyx::test
