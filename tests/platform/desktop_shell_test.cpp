#include "fakes/test_support.h"
#include "platform/desktop_shell.h"
#include "ui/viewer/widget_application.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <filesystem>
#include <gtest/gtest.h>

namespace tyx {
namespace {

// Takes the addresses the desktop would have opened.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void open(const QUrl& url) { opened.push_back(url.toString().toStdString()); }
    std::vector<std::string> opened;
};

// A web address opens as the address even where the working folder holds a file of that name
// ("https:" a folder, "example.org" a program in it).
TEST(DesktopShellTest, AnAddressIsNeverTakenForALocalFileOfThatName) {
    test::EnsureWidgetApplication();
    test::TemporaryFolder work;
    std::filesystem::create_directory(work.file("https:"));
    work.writeBytes("https:/example.org", "#!/bin/sh\ntouch ran\n");
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(work.path());
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("https", &catcher, "open");

    DesktopShell().openTarget("https://example.org");

    QDesktopServices::unsetUrlHandler("https");
    std::filesystem::current_path(saved);
    EXPECT_EQ(catcher.opened, std::vector<std::string>{"https://example.org"});
}

} // namespace
} // namespace tyx

#include "desktop_shell_test.moc"
