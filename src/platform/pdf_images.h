#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace tyx {

class PdfObjectWriter;

// The pictures of one PDF document, each written once however often it is drawn: a JPEG file as it is
// (its own compression), any other picture Qt can read as deflated pixels, with its transparency as a
// soft mask.
class PdfImageSet {
public:
    struct Image {
        int index = -1; // in the page resources: Im1, Im2, ...
        int width = 0;  // pixels
        int height = 0;
    };

    // The picture in file, written into the document on first use; index -1 when it cannot be read.
    Image imageOf(PdfObjectWriter& writer, const std::string& file);
    static std::string resourceName(int index);
    // The entries of the resources' /XObject dictionary.
    std::string resources() const;

private:
    std::unordered_map<std::string, Image> m_images; // by file name
    std::vector<int> m_objects;                      // by index
};

} // namespace tyx
