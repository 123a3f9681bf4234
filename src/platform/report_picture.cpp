/*
 * Draws the first page of a queued report into PNG bytes, along the same path a print takes.
 * Includes are expanded into a private copy in a work folder. The copy is loaded and bound to a
 * render context under the source's read policy. Page 1 is then drawn on a screen surface, and any
 * failure along the way gives nothing.
 */
#include "platform/report_picture.h"

#include "language/report_problem.h"
#include "platform/qpainter_surface.h"
#include "platform/screen_page.h"
#include "render/executed_list.h"
#include "render/render_context.h"
#include "report/include_expansion.h"
#include "report/report_document.h"
#include "report/work_folder.h"
#include "server/unattended_dialogs.h"

#include <QBuffer>

namespace tyx {

std::optional<std::string> FirstPagePicture(const ReportPictureSource& source, const Clock& clock,
                                            Shell& shell, int maxWidth) {
    const WorkFolder work(source.workParent, "picture-");
    // An empty path means the work folder could not be made.
    if (work.path().empty())
        return std::nullopt;
    // Drawn from a private copy with its includes expanded under the policy, as a print is.
    const std::string copy = work.path() + "/report.tyx";
    DiscardedLines noLines;
    const ExpansionResult expansion =
        ExpandIncludes(source.entry, copy, IncludeDelimiters{}, noLines, {}, Msg::IncludedFileUnreadable,
                       source.policy, source.queueFolder);
    if (!expansion.written)
        return std::nullopt;
    IncludeDelimiters delimiters{"\n", "\n"}; // expanded already
    UnattendedDialogs dialogs;
    ProblemReporter problems(dialogs);
    // Problems are neither shown nor asked about: reporting is off, and its dialogs are the
    // unattended ones.
    problems.setEnabled(false);
    ReportDocument document(clock, work.path());
    if (!document.load({copy}, delimiters, problems).loaded())
        return std::nullopt;
    ExecutedList executed;
    RenderContext context(problems, shell, clock, executed);
    BindLoadedDocument(context, document, source.queueFolder);
    context.readPolicy = source.policy;
    QPainterSurface surface;
    ResetScreenSurface(surface);
    QImage image = DrawScreenPage(document, context, surface, 1).image;
    if (image.isNull())
        return std::nullopt;
    if (image.width() > maxWidth)
        image = image.scaledToWidth(maxWidth, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return std::nullopt;
    return png.toStdString();
}

} // namespace tyx
