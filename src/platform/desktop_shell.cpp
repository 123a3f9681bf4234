#include "platform/desktop_shell.h"

#include "platform/qt_text.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace tyx {

namespace {

// An address with a scheme ("https:", "mailto:") the desktop can open; one-letter schemes are not
// addresses.
bool IsAddress(const QString& target) {
    const QUrl url(target, QUrl::StrictMode);
    return url.isValid() && url.scheme().size() > 1;
}

} // namespace

// A target is an address, a local file or a command by its form, never one tried after the other: a
// web address is never taken for a file of that name in the working folder.
void DesktopShell::openTarget(const std::string& target) {
    const QString text = FromReportText(target).trimmed();
    if (text.isEmpty())
        return;
    if (IsAddress(text)) {
        QDesktopServices::openUrl(QUrl(text, QUrl::StrictMode));
        return;
    }
    if (const QFileInfo file(text); file.isFile()) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
        return;
    }
    QStringList arguments = QProcess::splitCommand(text);
    // A program name that begins with "-" would be read as an option by whatever runs it.
    if (arguments.isEmpty() || arguments.front().startsWith(u'-'))
        return;
    const QString program = arguments.takeFirst();
    QProcess::startDetached(program, arguments);
}

} // namespace tyx
