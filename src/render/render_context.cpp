/*
 * Copies what a loaded report's pages need from its header and document into a RenderContext.
 */
#include "render/render_context.h"

#include "report/report_document.h"

namespace tyx {

void BindLoadedDocument(RenderContext& context, const ReportDocument& document,
                        const std::string& reportDirectory) {
    const ReportHeader& header = document.header();
    context.delimiters = header.delimiters();
    // Only a pointer is kept, so the document must outlive drawing with this context.
    context.variables = &document.variables();
    context.barWidth = header.barWidth;
    context.topMargin = header.topMargin;
    context.unpackedDirectory = document.unpackedDirectory();
    context.textEncoding = document.textEncoding();
    context.reportDirectory = reportDirectory;
    // The rendering state is replaced, dropping whatever a previous report's pages left in it.
    context.renderState = header.startingRenderState();
}

} // namespace tyx
