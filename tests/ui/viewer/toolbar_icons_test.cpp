#include "ui/viewer/toolbar_icons.h"
#include "ui/viewer/widget_application.h"
#include "viewer/toolbar_model.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace tyx {
namespace {

bool HasVisiblePixels(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

// A desktop without any icon theme: every button must still show the program's own drawing.
class ToolbarIconsWithoutThemeTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::EnsureWidgetApplication(); }
    void SetUp() override {
        QIcon::setThemeSearchPaths({});
        QIcon::setFallbackSearchPaths({});
        QIcon::setThemeName(QString());
        QIcon::setFallbackThemeName(QString());
    }
    void TearDown() override {
        QIcon::setThemeSearchPaths(searchPaths);
        QIcon::setThemeName(themeName);
        QIcon::setFallbackThemeName(fallbackThemeName);
    }
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    const QString fallbackThemeName = QIcon::fallbackThemeName();
};

TEST_F(ToolbarIconsWithoutThemeTest, EveryButtonShowsADrawnPicture) {
    for (const ToolbarButton& button : ToolbarButtons()) {
        if (button.separator || button.number == kZoomBoxPlaceholder)
            continue;
        const QPixmap picture = ToolbarIcon(QLatin1String(button.key)).pixmap(22, 22);
        ASSERT_FALSE(picture.isNull()) << button.key;
        EXPECT_TRUE(HasVisiblePixels(picture.toImage())) << button.key;
    }
}

} // namespace
} // namespace tyx
