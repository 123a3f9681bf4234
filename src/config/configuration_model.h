#pragma once

#include "queue/queue_naming.h"

#include <string>
#include <string_view>

namespace tyx {

class Settings;

// The rules of the print server settings, apart from the window that shows them: the connection file
// field, the poll interval, the listed report types and whether a connection may be made.
class ConfigurationModel {
public:
    static constexpr int kShortestInterval = 5;
    static constexpr int kLongestInterval = 60;

    explicit ConfigurationModel(Settings& settings);

    // The connection file field's text: CNX_FILE without its two leading characters.
    std::string connectionField() const;
    // The field was edited: a test passed before no longer counts.
    void connectionFieldEdited();
    // What leaving the connection file field did.
    struct ConnectionFieldLeft {
        std::string text;    // the field's text from now on
        bool pollingStopped; // the name was emptied: FTP polling is off (Msg::NoConnectionFileGivenFTP)
    };
    // The field lost the focus: ".cnx" is appended to a name without ".", and the text becomes CNX_FILE.
    ConnectionFieldLeft leaveConnectionField(const std::string& text);
    // True from an edit of the field until it loses the focus.
    bool connectionFieldChanged() const { return m_connectionChanged; }

    // The interval field lost the focus: the text becomes CHECK_EVERY in any case. True when it must be
    // reported (Msg::CheckIntervalRange): a connection file is named and the value is not from 5 to 60
    // seconds.
    bool leaveIntervalField(const std::string& text, bool connectionNamed);
    // The console's poll interval in seconds from CHECK_EVERY: whole seconds, at least 1 and no more than
    // a timer of milliseconds can count.
    int pollSeconds() const;

    // Sets PRINT_TYX, PRINT_TYD or PRINT_TXT to "Y" or "N" and gives the types listed from now on.
    ListedTypes setTypeListed(std::string_view printSetting, bool listed);

    // A connection test ended; only a passed test for the current name allows a connection.
    void testFinished(bool passed) { m_testPassed = passed; }
    bool connectAllowed() const { return m_testPassed; }
    // A connection was made: a new one needs a new test.
    void connected() { m_testPassed = false; }

private:
    Settings& m_settings;
    bool m_testPassed = false;
    bool m_connectionChanged = false;
};

} // namespace tyx
