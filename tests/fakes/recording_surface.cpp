/*
 * Implements the recording surface's setters, fixed-metric text measures and drawing calls. Every
 * drawing operation goes through record, which stores it in calls together with the font, colour,
 * width and style in force, so a test can read back both what was drawn and how. Text moves the
 * pen right by its measured width. Lines and boxes move the pen to their end point and circles to
 * their centre. Pictures leave the pen where it was.
 */
#include "fakes/recording_surface.h"

#include <utility>

namespace tyx::test {

bool RecordingSurface::setFontName(const std::string& name) {
    if (name.empty())
        return false;
    font.name = name;
    return true;
}

bool RecordingSurface::setFontSize(double points) {
    // The range test is negated so that a NaN size, for which every comparison is false, is
    // refused too.
    if (!(points > 0 && points <= 4096))
        return false;
    font.size = points;
    return true;
}

bool RecordingSurface::setDrawWidth(int pixels) {
    if (pixels < 1)
        return false;
    width = pixels;
    return true;
}

// Each byte counts as one character, so "abc" at 10 points is 3 x 10 x 10 = 300 twips, and
// multibyte UTF-8 text measures wider than its visible length.
double RecordingSurface::textWidth(const std::string& text) {
    return static_cast<double>(text.size()) * font.size * 10;
}

double RecordingSurface::textHeight(const std::string&) {
    return font.size * 20;
}

void RecordingSurface::printText(const std::string& text) {
    // The text is recorded at the pen's position before it moves, so texts printed in a row lie
    // side by side: two "ab" at 10 points land at x = 0 and x = 200.
    record(DrawCall::Kind::Text, x, y, 0, 0, text);
    x += textWidth(text);
}

bool RecordingSurface::recordFigure(DrawCall::Kind kind, double x1, double y1, double x2, double y2) {
    // A failing figure leaves both calls and the pen unchanged.
    if (failFigures)
        return false;
    record(kind, x1, y1, x2, y2);
    x = x2;
    y = y2;
    return true;
}

bool RecordingSurface::line(double x1, double y1, double x2, double y2) {
    return recordFigure(DrawCall::Kind::Line, x1, y1, x2, y2);
}

bool RecordingSurface::box(double x1, double y1, double x2, double y2) {
    return recordFigure(DrawCall::Kind::Box, x1, y1, x2, y2);
}

bool RecordingSurface::filledBox(double x1, double y1, double x2, double y2) {
    return recordFigure(DrawCall::Kind::FilledBox, x1, y1, x2, y2);
}

bool RecordingSurface::circle(double cx, double cy, double radius) {
    if (failFigures)
        return false;
    record(DrawCall::Kind::Circle, cx, cy, radius, 0);
    x = cx;
    y = cy;
    return true;
}

bool RecordingSurface::paintPicture(const std::string& file, double left, double top, double w, double h) {
    // Unlike the figures, a picture ignores failFigures.
    if (!pictures.contains(file))
        return false;
    record(DrawCall::Kind::Picture, left, top, w, h, file);
    return true;
}

std::vector<DrawCall> RecordingSurface::callsOf(DrawCall::Kind kind) const {
    std::vector<DrawCall> selected;
    for (const DrawCall& call : calls)
        if (call.kind == kind)
            selected.push_back(call);
    return selected;
}

std::vector<std::string> RecordingSurface::texts() const {
    std::vector<std::string> drawn;
    for (const DrawCall& call : callsOf(DrawCall::Kind::Text))
        drawn.push_back(call.text);
    return drawn;
}

void RecordingSurface::record(DrawCall::Kind kind, double a, double b, double c, double d, std::string text) {
    calls.push_back(DrawCall{kind, std::move(text), a, b, c, d, font, color, width, style});
}

} // namespace tyx::test
