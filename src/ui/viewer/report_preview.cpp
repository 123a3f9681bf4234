/*
 * Shows a report in its own application-modal viewer and blocks until that window is destroyed, or
 * returns at once when the report is not shown.
 */
#include "ui/viewer/report_preview.h"

#include "startup/startup.h"
#include "ui/viewer/viewer_window.h"

#include <QEventLoop>

namespace tyx {

void PreviewReport(const Settings& settings, const std::string& path, const ViewerServices& services) {
    StartupState viewerState;
    viewerState.settings = settings;
    auto* viewer = new ViewerWindow(viewerState, services);
    // Closing deletes the window, and that deletion is what ends the wait below.
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setWindowModality(Qt::ApplicationModal);
    viewer->show();
    if (viewer->openPreview(path) != OpenOutcome::Shown) {
        viewer->close();
        return;
    }
    // A local event loop keeps the caller waiting while the rest of the application still handles
    // events.
    QEventLoop untilClosed;
    QObject::connect(viewer, &QObject::destroyed, &untilClosed, &QEventLoop::quit);
    untilClosed.exec();
}

} // namespace tyx
