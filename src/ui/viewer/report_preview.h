#pragma once

#include "ui/viewer/viewer_services.h"

#include <string>

namespace tyx {

class Settings;

// Shows the report at path in a viewer of its own with settings, modal over the application, until the
// user closes it; a file the viewer refuses closes it at once. As with the Open button, DELETE_AFTER
// never deletes the file.
void PreviewReport(const Settings& settings, const std::string& path, const ViewerServices& services);

} // namespace tyx
