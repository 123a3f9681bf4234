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

void DesktopShell::OpenTarget(const std::string& target) {
    const QString text = FromReportText(target).trimmed();
    if (text.isEmpty())
        return;
    if (QFileInfo(text).isFile() &&
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath())))
        return;
    if (IsAddress(text) && QDesktopServices::openUrl(QUrl(text)))
        return;
    QStringList arguments = QProcess::splitCommand(text);
    if (arguments.isEmpty())
        return;
    const QString program = arguments.takeFirst();
    QProcess::startDetached(program, arguments);
}

} // namespace tyx
