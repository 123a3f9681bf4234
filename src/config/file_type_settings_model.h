#pragma once

#include <string>
#include <string_view>

namespace tyx {

class Settings;

// What the file-type print settings show for the chosen type. Sizes are text as the fields hold them:
// millimetres as shown, twips as they will be stored.
struct FileTypeFields {
    std::string printer;
    std::string conversion;
    std::string lengthMillimetres;
    std::string widthMillimetres;
    std::string lengthTwips;
    std::string widthTwips;
    std::string paper; // a name of the paper table, "(custom)", or "" for a type without paper
    bool landscape = false;
    std::string fontName;
    std::string fontSize;
};

// The logic of the file-type print settings: one of the five report types is shown at a time, edited
// in the fields and stored into the in-memory settings by apply.
//
// The millimetre lock keeps the exact twips of a paper: it is set when a paper name is chosen (also when
// the dialog chooses it because the millimetres match one) and cleared by a key typed in a millimetre
// field. While it is set, millimetres shown or set by the dialog leave the twips alone. It outlives
// the dialog, so the caller owns it.
class FileTypeSettingsModel {
public:
    FileTypeSettingsModel(Settings& settings, bool& millimetreLock);

    // Shows the settings of a type ("TYX", "TYD", "TXT", "LST" or "PRN"); Apply is disabled after.
    void chooseType(std::string_view type);
    const std::string& type() const { return m_type; }
    // True for the listing types, which alone have paper, orientation, font and conversion.
    bool hasPageSettings() const;

    // A key typed in a millimetre field: the lock is cleared and the field's twips follow the text.
    void typeLengthMillimetres(std::string text);
    void typeWidthMillimetres(std::string text);
    // A paper name chosen: the lock is set, a paper of the table gets its exact twips, and the
    // millimetres are shown from the twips.
    void choosePaper(std::string_view name);

    // Any other change enables Apply.
    void setPrinter(std::string printer);
    void setConversion(std::string conversion);
    void setLandscape(bool landscape);
    void setFontName(std::string name);
    void setFontSize(std::string size);

    // Stores the fields into the chosen type's settings and disables Apply.
    void apply();
    bool applyEnabled() const { return m_applyEnabled; }
    // Forgets that there are changes (they are lost when another type is chosen).
    void disableApply() { m_applyEnabled = false; }

    const FileTypeFields& fields() const { return m_fields; }

private:
    // The millimetre fields changed: unless locked, the twips named follow them and the paper is
    // chosen again when both fields hold a value.
    void millimetresChanged(bool length, bool width);
    std::string paperShown() const;
    void change();

    Settings& m_settings;
    bool& m_lock;
    std::string m_type;
    FileTypeFields m_fields;
    bool m_applyEnabled = false;
};

} // namespace tyx
