#pragma once

#include "common/utf8_text.h"

#include <string>

namespace tyx {

// A colour as red, green and blue, each 0..255.
struct Color {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Color&) const = default;
};

enum class DrawStyle { Solid, Dot };

// Where report lines are drawn: the viewer's page image or a printer page. Positions and lengths are
// twips of the surface (on screen already multiplied by the zoom); font sizes are points; line widths
// are device pixels. The surface keeps its pen, font, colour and line settings between calls.
class Surface {
public:
    virtual ~Surface() = default;

    // The pen: where the next text is drawn (its top-left corner).
    virtual double currentX() const = 0;
    virtual double currentY() const = 0;
    virtual void setCurrentX(double x) = 0;
    virtual void setCurrentY(double y) = 0;

    // Font of the text drawn afterwards; false when the surface cannot use the value.
    virtual bool setFontName(const std::string& name) = 0;
    virtual bool setFontSize(double points) = 0;
    virtual bool setFontBold(bool on) = 0;
    virtual bool setFontItalic(bool on) = 0;
    virtual bool setFontUnderline(bool on) = 0;
    virtual bool setFontStrikethrough(bool on) = 0;

    // Colour of text, lines and filled boxes.
    virtual Color foreColor() const = 0;
    virtual void setForeColor(Color color) = 0;
    // Width of lines and outlines in device pixels; false when the device refuses the width.
    virtual int drawWidth() const = 0;
    virtual bool setDrawWidth(int pixels) = 0;
    virtual void setDrawStyle(DrawStyle style) = 0;

    // How the report bytes of the texts drawn and measured afterwards, font names included, are read.
    virtual void setTextEncoding(TextEncoding encoding) = 0;
    // Extent of text in the current font; the height of "" is the height of one line.
    virtual double textWidth(const std::string& text) = 0;
    virtual double textHeight(const std::string& text) = 0;
    // Draws text (report bytes) with its top-left corner at the pen on a transparent background; the
    // pen moves right by the text's width.
    virtual void printText(const std::string& text) = 0;

    // Figures in the current colour, width and style; the pen ends at (x2, y2), for the circle at its
    // centre. False when the surface cannot draw the figure (a coordinate outside the device's range).
    virtual bool line(double x1, double y1, double x2, double y2) = 0;
    virtual bool box(double x1, double y1, double x2, double y2) = 0;
    virtual bool filledBox(double x1, double y1, double x2, double y2) = 0;
    virtual bool circle(double x, double y, double radius) = 0;
    // Draws the picture file scaled into the rectangle; false when it cannot be loaded or drawn.
    virtual bool paintPicture(const std::string& file, double x, double y, double width, double height) = 0;
};

} // namespace tyx
