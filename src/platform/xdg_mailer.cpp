#include "platform/xdg_mailer.h"

#include "platform/qt_text.h"

#include <QProcess>
#include <QStandardPaths>

namespace tyx {

namespace {

constexpr int kComposerStartMs = 60000;

} // namespace

MailResult XdgMailer::compose(const std::string& subject, const std::string& body,
                              const std::string& attachment) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty())
        return MailResult::SignOnFailed;
    QProcess process;
    process.start(program, {QStringLiteral("--subject"), FromReportText(subject), QStringLiteral("--body"),
                            FromReportText(body), QStringLiteral("--attach"), FromReportText(attachment)});
    if (!process.waitForFinished(kComposerStartMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return MailResult::SendFailed;
    return MailResult::Composed;
}

} // namespace tyx
