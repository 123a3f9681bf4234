/*
 * Composes a mail by running xdg-email with a subject, a body and one attachment, and waits up to
 * a minute for it to end. Each way the run can fail maps to a MailOutcome with a reason. The
 * reason is Qt's error text, a message that the program did not finish, or its exit status with
 * the first lines of its standard error.
 */
#include "platform/xdg_mailer.h"

#include "common/language.h"
#include "common/utf8_text.h"
#include "platform/qt_text.h"

#include <QProcess>
#include <QStandardPaths>
#include <string_view>

namespace tyx {

namespace {

constexpr int kComposerStartMs = 60000;
// Of what the mail program wrote to its standard error, this many lines are shown, each cut short.
constexpr int kShownErrorLines = 3;
constexpr std::size_t kMaxErrorLineBytes = 200;

// The first non-blank lines of the mail program's standard error, each on a line of its own.
std::string FirstErrorLines(const QByteArray& error) {
    std::string lines;
    int shown = 0;
    for (const QByteArray& line : error.split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        lines +=
            "\n" + PrintableText(std::string_view(line.constData(), static_cast<std::size_t>(line.size())),
                                 kMaxErrorLineBytes);
        // Blank lines are skipped and not counted: for "\n\na\nb\nc\nd" only a, b and c are shown,
        // each cut to 200 bytes.
        if (++shown == kShownErrorLines)
            break;
    }
    return lines;
}

} // namespace

MailOutcome XdgMailer::compose(const std::string& subject, const std::string& body,
                               const std::string& attachment) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty())
        return {MailResult::SignOnFailed, Message(Msg::XdgEmailNotFoundInstall)};
    QProcess process;
    process.start(program, {QStringLiteral("--subject"), FromReportText(subject), QStringLiteral("--body"),
                            FromReportText(body), QStringLiteral("--attach"), FromReportText(attachment)});
    if (!process.waitForFinished(kComposerStartMs)) {
        // A program that fails to start ends the wait at once, with an error other than a timeout.
        if (process.error() != QProcess::Timedout)
            return {MailResult::SendFailed, ToCoreText(process.errorString())};
        process.kill();
        // The killed process is waited for, so it has ended before the QProcess goes out of scope.
        process.waitForFinished();
        return {MailResult::SendFailed, Message(Msg::MailProgramDidNotFinish)};
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return {MailResult::SendFailed, ToCoreText(process.errorString())};
    if (process.exitCode() != 0)
        return {MailResult::SendFailed, Message(Msg::MailProgramEndedStatus) + " " +
                                            std::to_string(process.exitCode()) + "." +
                                            FirstErrorLines(process.readAllStandardError())};
    return {MailResult::Composed, {}};
}

} // namespace tyx
