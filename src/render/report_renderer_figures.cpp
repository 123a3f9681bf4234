// The figure and picture commands of the report language: LINE, XYLINE, BOX, BOXF, CIRCLE and PIC.
#include "common/files.h"
#include "language/render_state.h"
#include "render/render_context.h"
#include "render/report_renderer.h"
#include "render/surface.h"

namespace tyx {

namespace {

// Puts the pen back where it was when a figure command started.
class PenKeeper {
public:
    explicit PenKeeper(Surface& surface)
        : m_surface(surface), m_x(surface.currentX()), m_y(surface.currentY()) {}
    ~PenKeeper() {
        m_surface.setCurrentX(m_x);
        m_surface.setCurrentY(m_y);
    }
    PenKeeper(const PenKeeper&) = delete;
    PenKeeper& operator=(const PenKeeper&) = delete;

private:
    Surface& m_surface;
    double m_x;
    double m_y;
};

bool IsDotted(const KeywordCommand& command, int styleParameter) {
    return command.number(styleParameter) == 1;
}

} // namespace

double ReportRenderer::givenY(double y) const {
    return (y + topOffset()) * zoom();
}

void ReportRenderer::drawFigure(const KeywordCommand& command, bool dotted,
                                const std::function<bool()>& draw) {
    if (dotted)
        m_surface.setDrawStyle(DrawStyle::Dot);
    const bool drawn = draw();
    m_surface.setDrawStyle(DrawStyle::Solid);
    checkCarriedOut(command, drawn);
}

// LINE=x1,x2,style: a horizontal line at the pen's height; the pen stays at its end.
void ReportRenderer::horizontalLine(const KeywordCommand& command) {
    const double y = m_surface.currentY();
    drawFigure(command, IsDotted(command, 3),
               [&] { return m_surface.line(command.number(1) * zoom(), y, command.number(2) * zoom(), y); });
}

// XYLINE=x1,y1,x2,y2,style
void ReportRenderer::line(const KeywordCommand& command) {
    const PenKeeper pen(m_surface);
    drawFigure(command, IsDotted(command, 5), [&] {
        return m_surface.line(command.number(1) * zoom(), givenY(command.number(2)),
                              command.number(3) * zoom(), givenY(command.number(4)));
    });
}

// BOX=x,y,width,height,style
void ReportRenderer::box(const KeywordCommand& command) {
    const PenKeeper pen(m_surface);
    const double x = command.number(1);
    const double y = command.number(2);
    drawFigure(command, IsDotted(command, 5), [&] {
        return m_surface.box(x * zoom(), givenY(y), (x + command.number(3)) * zoom(),
                             givenY(y + command.number(4)));
    });
}

// BOXF=x,y,width,height
void ReportRenderer::filledBox(const KeywordCommand& command) {
    const PenKeeper pen(m_surface);
    const double x = command.number(1);
    const double y = command.number(2);
    checkCarriedOut(command, m_surface.filledBox(x * zoom(), givenY(y), (x + command.number(3)) * zoom(),
                                                 givenY(y + command.number(4))));
}

// CIRCLE=x,y,r: zeros take a bullet's place and size from the height of "a"; a bullet placed at TabX
// moves TabX past itself so that the text after it follows.
void ReportRenderer::circle(const KeywordCommand& command) {
    const double height = m_surface.textHeight("a");
    const double y = m_surface.currentY();
    const bool bullet = command.number(1) == 0;
    const double centreX = bullet ? m_state.tabX + height / 3 : command.number(1) * zoom();
    const double centreY = command.number(2) == 0 ? y + height / 2 : givenY(command.number(2));
    const double radius = command.number(3) == 0 ? height / 3 : command.number(3) * zoom();
    checkCarriedOut(command, m_surface.circle(centreX, centreY, radius));
    if (bullet)
        m_state.tabX += 2 * height / 3;
    m_surface.setCurrentY(y);
}

// PIC=file,x,y,width,height,link: a 0 for x or y takes the pen. A picture that cannot be painted is
// looked for once more in the folder the report was unpacked into, where its pictures lie; a second
// failure is silent. Only a picture file the read policy allows is painted; the first it refuses is noted.
void ReportRenderer::picture(const KeywordCommand& command) {
    const std::string file = command.parameter(1);
    const double x = command.number(2);
    const double y = command.number(3);
    const SurfaceRect rect{x == 0 ? m_surface.currentX() : x * zoom(),
                           y == 0 ? m_surface.currentY() : givenY(y), command.number(4) * zoom(),
                           command.number(5) * zoom()};
    // A relative name is looked for beside the report first, then as written, then among the pictures
    // of an unpacked report.
    const bool relative = !file.empty() && file.front() != '/';
    const auto paint = [&] {
        const std::string unpacked =
            m_context.unpackedDirectory.empty() ? std::string() : JoinPath(m_context.unpackedDirectory, file);
        for (const std::string& candidate :
             {relative && !m_context.reportDirectory.empty() ? JoinPath(m_context.reportDirectory, file)
                                                             : file,
              file, unpacked}) {
            if (candidate.empty())
                continue;
            const ReadPolicy::Checked checked = m_context.readPolicy.check(candidate);
            const bool refused =
                checked.refusal != ReadRefusal::None && checked.refusal != ReadRefusal::Missing;
            m_context.refusedPicture.note(candidate, checked.refusal);
            // An allowed file is painted by its real path, so no link changed in between leads elsewhere.
            const std::string& painted = checked.refusal == ReadRefusal::None ? checked.path : candidate;
            if (!refused && m_surface.paintPicture(painted, rect.left, rect.top, rect.width, rect.height))
                return;
        }
    };
    const std::string link = command.parameter(6);
    if (link.empty())
        paint();
    else
        paintLinkedPicture(link, rect, paint);
}

} // namespace tyx
