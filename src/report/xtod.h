#pragma once

#include <string>

namespace tyx {

class UserDialogs;

// Copies source to destination with every bare line feed made CR LF (files fetched from hosts that end
// lines with LF alone). A file that already holds CR LF anywhere is copied unchanged. Equal source and
// destination, an unreadable source or an unwritable destination are told with the fixed XTOD texts
// and nothing is written. True when destination was written.
bool Xtod(const std::string& source, const std::string& destination, UserDialogs& dialogs);

} // namespace tyx
