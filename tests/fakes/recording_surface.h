#pragma once

#include "render/surface.h"

#include <set>
#include <string>
#include <vector>

namespace tyx::test {

// The font a recorded text was drawn in.
struct RecordedFont {
    std::string name = "arial";
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    bool operator==(const RecordedFont&) const = default;
};

// One drawing operation with the settings in force when it was made.
struct DrawCall {
    enum class Kind { Text, Line, Box, FilledBox, Circle, Picture };
    Kind kind = Kind::Text;
    std::string text; // the text, or the picture's file
    // Text and picture: left, top (and width, height for a picture). Line and boxes: x1, y1, x2, y2.
    // Circle: centre x, centre y, radius.
    double a = 0;
    double b = 0;
    double c = 0;
    double d = 0;
    RecordedFont font;
    Color color;
    int width = 1;
    DrawStyle style = DrawStyle::Solid;
};

// A surface that records what is drawn, with a font of fixed metrics so that tests know exact twips:
// every byte is size x 10 twips wide (100 at 10 points) and a line is size x 20 twips high.
class RecordingSurface : public tyx::Surface {
public:
    double currentX() const override { return x; }
    double currentY() const override { return y; }
    void setCurrentX(double value) override { x = value; }
    void setCurrentY(double value) override { y = value; }

    // Refuses an empty name and sizes outside (0, 4096].
    bool setFontName(const std::string& name) override;
    bool setFontSize(double points) override;
    bool setFontBold(bool on) override { return set(font.bold, on); }
    bool setFontItalic(bool on) override { return set(font.italic, on); }
    bool setFontUnderline(bool on) override { return set(font.underline, on); }
    bool setFontStrikethrough(bool on) override { return set(font.strikethrough, on); }

    Color foreColor() const override { return color; }
    void setForeColor(Color value) override { color = value; }
    int drawWidth() const override { return width; }
    // Refuses widths below 1, as a printer does.
    bool setDrawWidth(int pixels) override;
    void setDrawStyle(DrawStyle value) override { style = value; }
    void setTextEncoding(TextEncoding value) override { encoding = value; }

    double textWidth(const std::string& text) override;
    double textHeight(const std::string& text) override;
    void printText(const std::string& text) override;

    bool line(double x1, double y1, double x2, double y2) override;
    bool box(double x1, double y1, double x2, double y2) override;
    bool filledBox(double x1, double y1, double x2, double y2) override;
    bool circle(double cx, double cy, double radius) override;
    // Paints only the files listed in pictures; others fail as if missing.
    bool paintPicture(const std::string& file, double left, double top, double w, double h) override;

    // The recorded calls of one kind, in order.
    std::vector<DrawCall> callsOf(DrawCall::Kind kind) const;
    // The texts drawn, in order.
    std::vector<std::string> texts() const;

    double x = 0;
    double y = 0;
    RecordedFont font;
    Color color;
    int width = 1;
    DrawStyle style = DrawStyle::Solid;
    TextEncoding encoding = TextEncoding::Utf8;
    bool failFigures = false; // figures report that they could not be drawn
    std::set<std::string> pictures;
    std::vector<DrawCall> calls;

private:
    bool set(bool& flag, bool on) {
        flag = on;
        return true;
    }
    void record(DrawCall::Kind kind, double a, double b, double c, double d, std::string text = {});
    // A line or box from (x1, y1) to (x2, y2): recorded unless figures fail; the pen ends at (x2, y2).
    bool recordFigure(DrawCall::Kind kind, double x1, double y1, double x2, double y2);
};

} // namespace tyx::test
