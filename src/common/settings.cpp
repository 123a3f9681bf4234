/*
 * Holds the settings of TYX.INI as a map from key to text and turns them into file text.
 * Settings::read fills the map with every key that KnownSettingKeys lists. KnownSettingKeys and
 * SettingsFileLines both walk FileBlocks, so the key list and the order of blocks in a new file
 * stay in step. WriteSettings reads the file again when it saves. A file that is there goes
 * through UpdatedSettingsFile, a missing one is written whole from SettingsFileLines, and the user
 * is told the result through UserDialogs.
 */
#include "common/settings.h"

#include "common/clock.h"
#include "common/files.h"
#include "common/language.h"
#include "common/read_key.h"
#include "common/replace_file.h"
#include "common/settings_file_update.h"
#include "common/text.h"
#include "common/user_dialogs.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>

namespace tyx {

namespace {

// The reference that get returns for a key that was never set. A static keeps it alive after get
// returns.
const std::string kEmpty;
// The print server's network, safety and viewer keys: written, in a block of their own, only when one
// of them is set.
const std::vector<std::string> kServerKeys = {
    "TCP_PORT",        "TCP_ALLOW",   "TCP_IDLE_TIMEOUT", "READ_PATHS", "OPEN_VIEW_MAX", "RESEND_EVERY",
    "REMOTE_COMMANDS", "MAX_RECEIVE", "WEB_PORT",         "WEB_ALLOW",  "FIND_WRAP"};

// Joins each type to name with "_", in the order of types: TypeKeys({"TXT", "LST"}, "WIDTH") gives
// TXT_WIDTH, then LST_WIDTH.
std::vector<std::string> TypeKeys(const std::vector<std::string>& types, const std::string& name) {
    std::vector<std::string> keys;
    for (const auto& type : types)
        keys.push_back(type + "_" + name);
    return keys;
}

// One block of the file: a comment from the language table, then its setting lines, then "#".
struct Block {
    Msg commentMessage;
    std::vector<std::string> keys;
};

// Built again on each call. The order here is both the order of blocks in a new file and the order
// of keys after QUEUE_PATH in KnownSettingKeys, so a key added here is read, written and updated
// with no other change.
std::vector<Block> FileBlocks() {
    return {
        {Msg::ReportTypesProcessedPrintServer, {"PRINT_TYX", "PRINT_TYD", "PRINT_TXT"}},
        {Msg::PrinterForEachFileType, TypeKeys(kSettingTypes, "PRINTER")},
        {Msg::PageOrientationOfTextListings, TypeKeys(kListingTypes, "ORIENTATION")},
        {Msg::TrimConversionValuesTrimAccepts, TypeKeys(kListingTypes, "CONVERSION")},
        {Msg::PageLengthOfTextListings, TypeKeys(kListingTypes, "LENGTH")},
        {Msg::PageWidthOfTextListings, TypeKeys(kListingTypes, "WIDTH")},
        {Msg::FontNameOfTextListings, TypeKeys(kListingTypes, "FONTNAME")},
        {Msg::FontSizeOfTextListings, TypeKeys(kListingTypes, "FONTSIZE")},
    };
}

} // namespace

int WholeNumberSetting(std::string_view text, int fallback, int lowest, int highest) {
    const std::string trimmed = Trim(text);
    int value = 0;
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    // from_chars must use up the whole trimmed text. With lowest 1 and highest 100, " 42 " gives
    // 42; "42x" stops at the x and gives fallback; "+5" is rejected by from_chars and gives
    // fallback; "200" is out of range and gives fallback.
    if (trimmed.empty() || error != std::errc() || end != trimmed.data() + trimmed.size() || value < lowest ||
        value > highest)
        return fallback;
    return value;
}

// Example: shown and edited both hold CHECK_EVERY=10 while the file now holds 30, so 30 is kept.
// If edited held 20, then 20 is saved whatever the file holds.
Settings SettingsToSave(const Settings& inFile, const Settings& shown, const Settings& edited) {
    Settings saved = inFile;
    for (const std::string& key : KnownSettingKeys())
        if (edited.get(key) != shown.get(key))
            saved.set(key, edited.get(key));
    return saved;
}

// The order is QUEUE_PATH, the block keys, SEND_TO for each setting type, CNX_FILE, CHECK_EVERY,
// DEFAULT_EDITOR, MARGIN for each listing type, then the server keys. UpdatedSettingsFile adds
// missing keys in this order.
std::vector<std::string> KnownSettingKeys() {
    std::vector<std::string> keys = {"QUEUE_PATH"};
    for (const auto& block : FileBlocks())
        keys.insert(keys.end(), block.keys.begin(), block.keys.end());
    const auto sendTo = TypeKeys(kSettingTypes, "SEND_TO");
    keys.insert(keys.end(), sendTo.begin(), sendTo.end());
    keys.insert(keys.end(), {"CNX_FILE", "CHECK_EVERY", "DEFAULT_EDITOR"});
    const auto margins = TypeKeys(kListingTypes, "MARGIN");
    keys.insert(keys.end(), margins.begin(), margins.end());
    keys.insert(keys.end(), kServerKeys.begin(), kServerKeys.end());
    return keys;
}

// Each known key is set to whatever file.value gives, so afterwards the map holds every known key,
// including the keys the file lacks.
Settings Settings::read(const std::string& path) {
    Settings settings;
    const KeyFile file(path);
    for (const auto& key : KnownSettingKeys())
        settings.set(key, file.value(key));
    return settings;
}

// The transparent comparator lets find take the string_view without building a string. A missing
// key gives kEmpty and is not inserted, which keeps get const.
const std::string& Settings::get(std::string_view key) const {
    const auto found = m_values.find(key);
    return found == m_values.end() ? kEmpty : found->second;
}

void Settings::set(std::string_view key, std::string value) {
    m_values[std::string(key)] = std::move(value);
}

const std::string& Settings::typeSetting(std::string_view type, std::string_view name) const {
    return get(std::string(type) + "_" + std::string(name));
}

// Example: " -Freports " trims to "-Freports", loses its first two characters and becomes
// "reports.cnx"; "-Fa.b" gives "a.b". A value of two characters or fewer gives "".
std::string Settings::connectionFilePath() const {
    const std::string value = Trim(get("CNX_FILE"));
    if (value.size() <= 2)
        return {};
    std::string path = value.substr(2);
    if (path.find('.') == std::string::npos)
        path += ".cnx";
    return path;
}

// The inverse of connectionFilePath for a path that holds a dot: "x.cnx" is stored as "-Fx.cnx"
// and read back as "x.cnx".
void Settings::setConnectionFilePath(const std::string& path) {
    set("CNX_FILE", path.empty() ? std::string() : "-F" + path);
}

// NumberValue reads only a leading number, so "15s" gives 15 and "abc" gives 0.
double Settings::checkEverySeconds() const {
    return NumberValue(get("CHECK_EVERY"));
}

// The lines carry no line ends; WriteSettings joins them with "\n". A comment line is "#" plus the
// message text, and a bare "#" separates groups.
std::vector<std::string> SettingsFileLines(const Settings& settings, const Clock& clock) {
    const auto comment = [](Msg message) { return "#" + Message(message); };
    const auto setting = [&settings](const std::string& key) { return key + "=" + settings.get(key); };
    const LocalTime now = clock.now();

    std::vector<std::string> lines = {
        comment(Msg::TyxPrintingSystemSettingsFile), comment(Msg::FileWrittenConfigurationWindowOf),
        comment(Msg::CommentLinesStartHashSign), comment(Msg::LinesAddedHandKeptWhen), "#"};
    lines.push_back(comment(Msg::LastSaved) + DateText(now) + " " + TimeText(now));
    lines.push_back("#");
    lines.push_back(setting("QUEUE_PATH"));
    lines.push_back("#");
    for (const auto& block : FileBlocks()) {
        lines.push_back(comment(block.commentMessage));
        for (const auto& key : block.keys)
            lines.push_back(setting(key));
        lines.push_back("#");
    }
    lines.push_back(comment(Msg::FTPConnectionFileCheckInterval));
    lines.push_back(setting("CNX_FILE"));
    lines.push_back(setting("CHECK_EVERY"));
    lines.push_back("#");
    lines.push_back(setting("DEFAULT_EDITOR"));
    lines.push_back("#");
    // A server key is written only when its value is not empty. The "#" that closes the server
    // block follows only if at least one server key was written.
    bool tcpBlock = false;
    for (const auto& key : kServerKeys)
        if (!settings.get(key).empty()) {
            lines.push_back(setting(key));
            tcpBlock = true;
        }
    if (tcpBlock)
        lines.push_back("#");
    // UpdatedSettingsFile puts added keys before a last line that trims to "#EOF", so this line
    // stays last after later saves.
    lines.push_back("#EOF");
    return lines;
}

bool WriteSettings(const std::string& path, const Settings& settings, const Clock& clock,
                   UserDialogs& dialogs) {
    // The file is read again now, so lines added by hand since the program read it are kept; a missing
    // file is written whole.
    errno = 0;
    // errno is cleared just before this call, so a failed read that sets no error of its own
    // leaves errno at 0.
    const std::optional<std::string> current = ReadFileBytes(path);
    // errno is taken at once, before any later call can change it.
    const int readError = errno;
    std::string content;
    std::string reason;
    if (current) {
        content = UpdatedSettingsFile(*current, settings, clock);
    } else if (readError == ENOENT) {
        for (const auto& line : SettingsFileLines(settings, clock))
            content += line + "\n";
    } else {
        // A file that is there but no regular file sets no error of its own.
        reason = std::strerror(readError != 0 ? readError : EINVAL);
    }
    // ReplaceFile runs only when no reason has been set yet. Either way the reason text ends up in
    // the error message.
    const bool saved = reason.empty() && ReplaceFile(path, content, reason);
    if (saved)
        dialogs.showMessage(MessageIcon::Information, Message(Msg::ProgramName),
                            Message(Msg::ConfigurationSaved));
    else
        dialogs.showMessage(MessageIcon::Error, Message(Msg::ProgramName),
                            Message(Msg::ConfigurationCouldNotBeSaved) + " " + path + ": " + reason);
    return saved;
}

} // namespace tyx
