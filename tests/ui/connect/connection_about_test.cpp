#include "common/language.h"
#include "fakes/test_support.h"
#include "ui/connect/connection_about.h"
#include "ui/viewer/widget_application.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tyx {
namespace {

class ConnectionAboutTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        test::EnsureWidgetApplication();
        ProcessLanguage().load(test::BinDirectory() + "/TYX.LNG", LanguageKey(), kConnectMessageCount);
    }
    // Finds a label by its exact text, rich-text markup included, or returns null when none
    // matches.
    QLabel* label(const QString& text) const {
        for (QLabel* label : about.findChildren<QLabel*>())
            if (label->text() == text)
                return label;
        return nullptr;
    }

    ConnectionAbout about;
};

TEST_F(ConnectionAboutTest, ShowsTheEditorsNameVersionCopyrightAndLicenceUnderItsOldNames) {
    EXPECT_EQ(about.objectName(), "frmsplashconnection");
    EXPECT_NE(about.findChild<QPushButton*>("Command1"), nullptr);
    EXPECT_NE(about.findChild<QPushButton*>("Command2"), nullptr);
    for (const QString& text :
         {QStringLiteral("<h2>Tyx Connection Editor</h2>"), "Version " + QStringLiteral(TYX_VERSION),
          QStringLiteral(TYX_COPYRIGHT), QStringLiteral(TYX_LICENSE)})
        EXPECT_NE(label(text), nullptr) << text.toStdString();
    const auto* icon = about.findChild<QLabel*>("aboutIcon");
    ASSERT_NE(icon, nullptr);
    // The icon label must hold a loaded pixmap, not merely exist.
    EXPECT_FALSE(icon->pixmap().isNull());
}

TEST_F(ConnectionAboutTest, AClickOnAnyLineClosesIt) {
    // The dialog is shown again before each click, since the previous click has closed it.
    for (const QString& text : {QStringLiteral(TYX_COPYRIGHT), QStringLiteral(TYX_LICENSE)}) {
        about.show();
        QLabel* line = label(text);
        ASSERT_NE(line, nullptr);
        QTest::mouseClick(line, Qt::LeftButton);
        EXPECT_FALSE(about.isVisible()) << text.toStdString();
        EXPECT_EQ(about.result(), QDialog::Accepted);
    }
}

} // namespace
} // namespace tyx
