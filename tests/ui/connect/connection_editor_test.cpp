#include "common/language.h"
#include "connect/connection_file.h"
#include "fakes/scripted_dialogs.h"
#include "fakes/test_support.h"
#include "ui/connect/connection_editor.h"
#include "ui/viewer/widget_application.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

namespace tyx {
namespace {

using Lines = std::vector<std::string>;

class ConnectionEditorTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::EnsureWidgetApplication(); }
    void SetUp() override {
        for (int n : {41, 243, 244, 245, 246, 247, 258, 259, 262, 263, 353})
            ProcessLanguage().set(n, "<" + std::to_string(n) + ">");
        fields = editor.findChildren<QLineEdit*>();
        ASSERT_EQ(fields.size(), 4);
    }
    // Types into the fields in their order: host, user, password, remote folder.
    void type(const Lines& texts) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            fields[static_cast<int>(i)]->clear();
            QTest::keyClicks(fields[static_cast<int>(i)], QString::fromStdString(texts[i]));
        }
    }

    test::TemporaryFolder folder;
    test::ScriptedDialogs dialogs;
    ConnectionEditor editor{dialogs};
    QList<QLineEdit*> fields;
};

TEST_F(ConnectionEditorTest, SavedConnectionOpensAgainWithItsFieldsAndOnlyItsOwnerMayReadIt) {
    type({"ftp.example.com:2121", "printer", "a secret pass", "\\queue\\in"});
    // Each typed backslash becomes a slash, with a word about it.
    EXPECT_EQ(fields[3]->text(), "/queue/in");
    EXPECT_EQ(dialogs.titledTexts(), (Lines{"<243>: <262>", "<243>: <262>"}));
    EXPECT_TRUE(editor.dirty());

    ASSERT_TRUE(editor.saveAs(QString::fromStdString(folder.file("office"))));
    const std::string saved = folder.file("office.cnx");
    EXPECT_EQ(editor.fileName().toStdString(), saved);
    EXPECT_FALSE(editor.dirty());
    EXPECT_EQ(std::filesystem::status(saved).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    editor.newConnection();
    editor.openConnection(QString::fromStdString(saved));
    const auto reopened = editor.fields();
    EXPECT_EQ(Lines({reopened.host, reopened.user, reopened.password, reopened.remoteDirectory}),
              Lines({"ftp.example.com:2121", "printer", "a secret pass", "/queue/in"}));
    EXPECT_EQ(editor.fileName().toStdString(), saved);
    EXPECT_FALSE(editor.dirty());
}

TEST_F(ConnectionEditorTest, AFieldHoldingTheFieldSeparatorIsRefusedByName) {
    const struct {
        Lines fields;
        std::string refusal;
    } cases[] = {{{"ftp|2", "user", "pass", "/in"}, "<243>: <353> <244>"},
                 {{"ftp", "us|er", "pass", "/in"}, "<243>: <353> <245>"},
                 {{"ftp", "user", "pa|ss", "/in"}, "<243>: <353> <246>"},
                 {{"ftp", "user", "pass", "/in|x"}, "<243>: <353> <247>"}};
    for (const auto& c : cases) {
        type(c.fields);
        dialogs.shown.clear();
        EXPECT_FALSE(editor.saveAs(QString::fromStdString(folder.file("office.cnx"))));
        EXPECT_EQ(dialogs.titledTexts(), Lines{c.refusal});
        EXPECT_TRUE(editor.dirty());
    }
    EXPECT_TRUE(folder.fileNames().empty());
}

// Shows each message in a real modal box, closed at once, then makes the window active again as the
// window manager does, so the focus leaves the field and comes back as it does for the person typing.
class BoxShowingDialogs : public test::ScriptedDialogs {
public:
    void showMessage(MessageIcon icon, const std::string& title, const std::string& text) override {
        ScriptedDialogs::showMessage(icon, title, text);
        QMessageBox box(QMessageBox::Information, QString::fromStdString(title),
                        QString::fromStdString(text));
        QTimer::singleShot(0, &box, &QDialog::accept);
        box.exec();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
    QWidget* window = nullptr;
};

TEST(ConnectionEditorFocusTest, ABackslashTypedIntoTheRemoteFolderKeepsWhatFollows) {
    test::EnsureWidgetApplication();
    BoxShowingDialogs dialogs;
    ConnectionEditor editor{dialogs};
    dialogs.window = &editor;
    editor.show();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    auto* remote = editor.findChild<QLineEdit*>("queue_dir");
    remote->setFocus();
    QCoreApplication::processEvents();

    // Key by key, with the events between them handled as when typing.
    for (const QChar key : QStringLiteral("\\in\\reports")) {
        QTest::keyClicks(remote, key);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(remote->text().toStdString(), "/in/reports");
    EXPECT_EQ(dialogs.shown.size(), 2u);
}

TEST_F(ConnectionEditorTest, OpeningWhatCannotBeReadOrSavedKeepsTheCurrentConnection) {
    type({"host", "user", "pass", "/in"});
    ASSERT_TRUE(editor.saveAs(QString::fromStdString(folder.file("first.cnx"))));
    dialogs.shown.clear();

    editor.openConnection(QString::fromStdString(folder.file("missing")));
    EXPECT_EQ(dialogs.titledTexts(), Lines{"<243>: <41>"});
    EXPECT_EQ(editor.fileName().toStdString(), folder.file("first.cnx"));
    EXPECT_EQ(editor.fields().host, "host");

    // Changes that are to be saved first but cannot be (a folder of "/" is refused) are not thrown away.
    type({"other host", "user", "pass", "/"});
    dialogs.shown.clear();
    dialogs.threeWayAnswers = {Answer::Yes};
    editor.openConnection(QString::fromStdString(folder.file("first.cnx")));
    EXPECT_EQ(dialogs.titledTexts(), (Lines{"<259>: <258>", "<243>: <263>"}));
    EXPECT_EQ(editor.fields().host, "other host");
    EXPECT_TRUE(editor.dirty());

    // New asks about the typed fields the same way; once they are saved, it clears them.
    dialogs.shown.clear();
    dialogs.threeWayAnswers = {Answer::Yes};
    editor.newConnection();
    EXPECT_EQ(dialogs.titledTexts(), (Lines{"<259>: <258>", "<243>: <263>"}));
    EXPECT_EQ(editor.fields().host, "other host");
    type({"other host", "user", "pass", "/in"});
    dialogs.shown.clear();
    dialogs.threeWayAnswers = {Answer::Yes};
    editor.newConnection();
    EXPECT_EQ(dialogs.titledTexts(), Lines{"<259>: <258>"});
    EXPECT_EQ(editor.fields().host, "");
    EXPECT_FALSE(editor.dirty());
}

// The question about unsaved changes: Save saves, Discard lets the editor go on without them, Cancel (the
// box's Esc) keeps the editor and the typed fields as they were, for New and the window's close box alike.
TEST_F(ConnectionEditorTest, CancelAtTheQuestionAboutChangesKeepsTheEditorAsItWas) {
    editor.show();
    type({"host", "user", "pass", "/in"});
    dialogs.threeWayAnswers = {Answer::Cancel};
    EXPECT_FALSE(editor.close());
    EXPECT_TRUE(editor.isVisible());
    dialogs.threeWayAnswers = {Answer::Cancel};
    editor.newConnection();
    EXPECT_EQ(editor.fields().host, "host");
    EXPECT_TRUE(editor.dirty());
    EXPECT_EQ(dialogs.titledTexts(), (Lines{"<259>: <258>", "<259>: <258>"}));

    dialogs.threeWayAnswers = {Answer::No};
    editor.newConnection();
    EXPECT_EQ(editor.fields().host, "");
    type({"host", "user", "pass", "/in"});
    dialogs.threeWayAnswers = {Answer::No};
    EXPECT_TRUE(editor.close());
    EXPECT_TRUE(folder.fileNames().empty());
}

} // namespace
} // namespace tyx
