/*
 * Checks that the about box shows the expected label lines, icon and buttons. Each test reads the
 * box's child widgets with findChildren, or with findChild by object name, and never clicks
 * anything.
 */
#include "common/language.h"
#include "fakes/test_support.h"
#include "platform/desktop_identity.h"
#include "platform/qt_text.h"
#include "ui/viewer/about_box.h"
#include "ui/viewer/widget_application.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tyx {
namespace {

class AboutBoxTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        test::EnsureWidgetApplication();
        // The real language file is loaded, so the expected lines built with MessageText come from
        // the same message texts the box draws on.
        ProcessLanguage().load(test::BinDirectory() + "/TYX.LNG", LanguageKey(), kTyxMessageCount);
    }
    // Collects the text of every label under the box; the tests only ask whether a line is
    // contained, so the order of the labels does not matter.
    QStringList labelTexts() const {
        QStringList texts;
        for (const QLabel* label : about.findChildren<QLabel*>())
            texts << label->text();
        return texts;
    }

    AboutBox about;
};

TEST_F(AboutBoxTest, ShowsTheVersionTheQtItRunsOnTheCopyrightAndTheLicence) {
    const QStringList texts = labelTexts();
    EXPECT_TRUE(texts.contains("<h2>Tyx Printing System</h2>")) << texts.join('|').toStdString();
    for (const QString& line :
         {"Version " + QStringLiteral(TYX_VERSION), "Running on Qt " + QString(qVersion()),
          QStringLiteral(TYX_COPYRIGHT), QStringLiteral(TYX_LICENSE), MessageText(Msg::ProgramDescription)})
        EXPECT_TRUE(texts.contains(line))
            << line.toStdString() << " not in " << texts.join('|').toStdString();
}

TEST_F(AboutBoxTest, ShowsTheProgramsIcon) {
    const auto* icon = about.findChild<QLabel*>("aboutIcon");
    ASSERT_NE(icon, nullptr);
    const QImage shown = icon->pixmap().toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), QSize(64, 64));
    // Compares the pixels with the tyx icon at the same 64-pixel size, and the next line requires
    // a difference from the tyxconnect icon, so showing the other program's icon would fail.
    EXPECT_EQ(shown, ProgramIcon("tyx").pixmap(64).toImage());
    EXPECT_NE(shown, ProgramIcon("tyxconnect").pixmap(64).toImage());
}

TEST_F(AboutBoxTest, KeepsItsButtons) {
    QStringList buttons;
    for (const QPushButton* button : about.findChildren<QPushButton*>())
        buttons << button->text();
    // Compared as an ordered list, so both the button texts and the order findChildren reports
    // them in are checked.
    EXPECT_EQ(buttons, (QStringList{MessageText(Msg::Website), MessageText(Msg::Help),
                                    MessageText(Msg::Acknowledgments), MessageText(Msg::AboutClose)}));
}

} // namespace
} // namespace tyx
