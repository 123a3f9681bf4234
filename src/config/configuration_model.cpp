/*
 * Applies the print server window's rules to a Settings object held by reference: each field that
 * loses the focus writes straight into those settings. m_connectionChanged lasts from
 * connectionFieldEdited to leaveConnectionField. m_testPassed is set by testFinished and cleared
 * by an edit, by a name that changed on leaving the field, or by connected.
 */
#include "config/configuration_model.h"

#include "common/settings.h"
#include "common/text.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace tyx {

ConfigurationModel::ConfigurationModel(Settings& settings) : m_settings(settings) {}

std::string ConfigurationModel::connectionField() const {
    return m_settings.connectionFilePath();
}

void ConfigurationModel::connectionFieldEdited() {
    m_testPassed = false;
    m_connectionChanged = true;
}

// Example: leaving with "remote" gives "remote.cnx", clears a passed test and stores
// "-Fremote.cnx". Leaving with "" after an edit reports polling stopped.
ConfigurationModel::ConnectionFieldLeft ConfigurationModel::leaveConnectionField(const std::string& text) {
    ConnectionFieldLeft left{text, false};
    if (!text.empty() && text.find('.') == std::string::npos)
        left.text += ".cnx";
    left.pollingStopped = text.empty() && m_connectionChanged;
    if (left.text != text)
        m_testPassed = false; // the name changed again
    m_connectionChanged = false;
    m_settings.setConnectionFilePath(left.text);
    return left;
}

bool ConfigurationModel::leaveIntervalField(const std::string& text, bool connectionNamed) {
    m_settings.set("CHECK_EVERY", text);
    const double seconds = NumberValue(text);
    return connectionNamed && !(seconds >= kShortestInterval && seconds <= kLongestInterval);
}

// Example: "2.6" rounds to 3, and "0" or "" is raised to 1. The upper bound keeps seconds times
// 1000 within an int.
int ConfigurationModel::pollSeconds() const {
    constexpr double kLongestTimerSeconds = INT_MAX / 1000;
    const double seconds = std::round(m_settings.checkEverySeconds());
    return static_cast<int>(std::clamp(seconds, 1.0, kLongestTimerSeconds));
}

ListedTypes ConfigurationModel::setTypeListed(std::string_view printSetting, bool listed) {
    m_settings.set(printSetting, listed ? "Y" : "N");
    return ListedTypes::fromSettings(m_settings);
}

} // namespace tyx
