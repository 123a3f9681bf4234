/*
 * Holds one file type's print settings between the in-memory Settings and the dialog. chooseType
 * loads the fields, the setters and the typing methods edit them, and apply writes them back under
 * keys built as type, underscore and setting name. The millimetre text and the twips text are kept
 * in step by millimetresChanged and choosePaper, and the shared lock decides which of the two
 * wins. Each edit enables Apply, while loading and applying disable it.
 */
#include "config/file_type_settings_model.h"

#include "common/settings.h"
#include "common/text.h"
#include "config/paper_table.h"

#include <algorithm>

namespace tyx {

FileTypeSettingsModel::FileTypeSettingsModel(Settings& settings, bool& millimetreLock)
    : m_settings(settings), m_lock(millimetreLock) {}

bool FileTypeSettingsModel::hasPageSettings() const {
    // The answer depends only on m_type, so it is false until a listed type has been chosen.
    return std::find(kListingTypes.begin(), kListingTypes.end(), m_type) != kListingTypes.end();
}

void FileTypeSettingsModel::chooseType(std::string_view type) {
    m_type = std::string(type);
    // Clearing first means that a type without page settings shows empty page fields rather than
    // the fields of the type shown before.
    m_fields = {};
    m_fields.printer = m_settings.typeSetting(m_type, "PRINTER");
    if (hasPageSettings()) {
        m_fields.conversion = m_settings.typeSetting(m_type, "CONVERSION");
        m_fields.lengthTwips = m_settings.typeSetting(m_type, "LENGTH");
        m_fields.widthTwips = m_settings.typeSetting(m_type, "WIDTH");
        // Any stored text other than LANDSCAPE, after trimming and upper-casing, reads as
        // portrait, and so does an empty setting.
        m_fields.landscape = ToUpper(Trim(m_settings.typeSetting(m_type, "ORIENTATION"))) == "LANDSCAPE";
        m_fields.fontName = m_settings.typeSetting(m_type, "FONTNAME");
        m_fields.fontSize = m_settings.typeSetting(m_type, "FONTSIZE");
        // Both millimetre fields are shown before either is looked at, so that a paper is recognised
        // by the type's own pair and never by one field of the type shown before.
        m_fields.lengthMillimetres = ToText(MillimetresFromTwips(m_fields.lengthTwips));
        m_fields.widthMillimetres = ToText(MillimetresFromTwips(m_fields.widthTwips));
        // When unlocked, the twips are rebuilt from the rounded millimetres and, with both fields
        // filled, the matching paper is chosen, which sets the lock. When locked, the stored twips
        // stay as read.
        millimetresChanged(true, true);
    }
    m_fields.paper = paperShown();
    // Loading is not an edit, so this undoes the enabling done by millimetresChanged and
    // choosePaper.
    m_applyEnabled = false;
}

void FileTypeSettingsModel::typeLengthMillimetres(std::string text) {
    // The lock is cleared before millimetresChanged runs, because that method does nothing while
    // the lock is set.
    m_lock = false;
    m_fields.lengthMillimetres = std::move(text);
    millimetresChanged(true, false);
}

void FileTypeSettingsModel::typeWidthMillimetres(std::string text) {
    m_lock = false;
    m_fields.widthMillimetres = std::move(text);
    millimetresChanged(false, true);
}

// Worked example for length: "297" gives llround(297 × 56.7) = 16840 twips. With a width of "210"
// the paper reads "A4", and choosePaper then puts A4's exact twips in place and sets the lock.
void FileTypeSettingsModel::millimetresChanged(bool length, bool width) {
    // While locked, nothing changes, and Apply is not enabled either.
    if (m_lock)
        return;
    if (length)
        m_fields.lengthTwips = ToText(TwipsFromMillimetres(m_fields.lengthMillimetres));
    if (width)
        m_fields.widthTwips = ToText(TwipsFromMillimetres(m_fields.widthMillimetres));
    m_fields.paper = paperShown();
    m_applyEnabled = true;
    // With a field empty the paper reads "(custom)" and the lock stays clear. Otherwise
    // choosePaper runs even for "(custom)", which sets the lock and shows the millimetres again
    // from the twips.
    if (!m_fields.lengthMillimetres.empty() && !m_fields.widthMillimetres.empty())
        choosePaper(m_fields.paper);
}

void FileTypeSettingsModel::choosePaper(std::string_view name) {
    m_lock = true;
    m_fields.paper = std::string(name);
    long long length = 0;
    long long width = 0;
    // For a name that PaperTwips does not know, such as "(custom)", the current twips are kept.
    if (PaperTwips(name, length, width)) {
        m_fields.lengthTwips = ToText(length);
        m_fields.widthTwips = ToText(width);
    }
    // Shown with the lock set: the twips stay as they are.
    m_fields.lengthMillimetres = ToText(MillimetresFromTwips(m_fields.lengthTwips));
    m_fields.widthMillimetres = ToText(MillimetresFromTwips(m_fields.widthTwips));
    m_applyEnabled = true;
}

// Returns "" for a type without page settings; otherwise returns a table name or "(custom)".
std::string FileTypeSettingsModel::paperShown() const {
    if (!hasPageSettings())
        return {};
    return PaperNameForMillimetres(m_fields.lengthMillimetres, m_fields.widthMillimetres);
}

void FileTypeSettingsModel::change() {
    m_applyEnabled = true;
}

void FileTypeSettingsModel::setPrinter(std::string printer) {
    m_fields.printer = std::move(printer);
    change();
}

void FileTypeSettingsModel::setConversion(std::string conversion) {
    m_fields.conversion = std::move(conversion);
    change();
}

void FileTypeSettingsModel::setLandscape(bool landscape) {
    m_fields.landscape = landscape;
    change();
}

void FileTypeSettingsModel::setFontName(std::string name) {
    m_fields.fontName = std::move(name);
    change();
}

void FileTypeSettingsModel::setFontSize(std::string size) {
    m_fields.fontSize = std::move(size);
    change();
}

void FileTypeSettingsModel::apply() {
    // Nothing can be stored before a type has been chosen.
    if (m_type.empty())
        return;
    // For example, type "TXT" and name "PRINTER" store under "TXT_PRINTER".
    const auto store = [this](std::string_view name, const std::string& value) {
        m_settings.set(m_type + "_" + std::string(name), value);
    };
    store("PRINTER", m_fields.printer);
    // The page keys of a non-listing type are left untouched in the settings.
    if (hasPageSettings()) {
        store("LENGTH", m_fields.lengthTwips);
        store("WIDTH", m_fields.widthTwips);
        store("ORIENTATION", m_fields.landscape ? "LANDSCAPE" : "PORTRAIT");
        store("FONTNAME", m_fields.fontName);
        store("FONTSIZE", m_fields.fontSize);
        store("CONVERSION", m_fields.conversion);
    }
    m_applyEnabled = false;
}

} // namespace tyx
