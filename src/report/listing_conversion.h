#pragma once

#include <string>
#include <string_view>

namespace tyx {

class Settings;
class UserDialogs;

// The page and font settings a plain text listing is converted with, as TYX.INI holds them.
struct ListingSettings {
    std::string printer;
    std::string conversion;  // conversion table name, without ".cnv"
    std::string orientation; // "LANDSCAPE" or anything else for portrait
    std::string pageLength;  // twips
    std::string pageWidth;   // twips
    std::string fontName;
    std::string fontSize; // points
    // Twips left free on every side (LM, TM and as much below MAXY); empty or 0: none, the page from
    // the printable area's corner with 50 font sizes below MAXY.
    std::string margin;
};

// The settings of one listing type ("TXT", "LST" or "PRN"): its *_PRINTER, *_CONVERSION,
// *_ORIENTATION, *_LENGTH, *_WIDTH, *_FONTNAME, *_FONTSIZE and *_MARGIN.
ListingSettings ListingSettingsFor(const Settings& settings, std::string_view type);

// Writes the report for the listing at source into destination (replacing it): a preamble with the
// page settings, code-1 and code-2 characters as command delimiters, and one report line per listing
// line. An empty listing is told with Msg::TextListingEmptyNothingTo and leaves a report without data. False
// when the source cannot be read or the destination cannot be written.
bool ConvertListing(const std::string& source, const std::string& destination,
                    const ListingSettings& settings, UserDialogs& dialogs);

} // namespace tyx
