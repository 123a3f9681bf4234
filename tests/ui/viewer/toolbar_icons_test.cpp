/*
 * Checks the toolbar pictures the program draws itself when no icon theme can be found. Every
 * button must get a picture with visible pixels, and the drawing must take the palette's text
 * colour. Before each test the fixture empties Qt's theme and fallback search paths and names.
 * Afterwards it restores the theme search paths and names it saved when it was constructed.
 */
#include "ui/viewer/toolbar_icons.h"
#include "ui/viewer/widget_application.h"
#include "viewer/toolbar_model.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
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
    // These members are initialised when the fixture is constructed, before SetUp empties the
    // settings, so they hold the desktop's own values for TearDown.
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    const QString fallbackThemeName = QIcon::fallbackThemeName();
};

TEST_F(ToolbarIconsWithoutThemeTest, EveryButtonShowsADrawnPicture) {
    for (const ToolbarButton& button : ToolbarButtons()) {
        // Separators and the place kept for the zoom box have no picture of their own.
        if (button.separator || button.number == kZoomBoxPlaceholder)
            continue;
        const QPixmap picture = ToolbarIcon(QLatin1String(button.key)).pixmap(22, 22);
        ASSERT_FALSE(picture.isNull()) << button.key;
        EXPECT_TRUE(HasVisiblePixels(picture.toImage())) << button.key;
    }
}

// The lightness of the opaque pixels of image, 0 to 255, weighed by their cover.
int InkLightness(const QImage& image) {
    double sum = 0;
    double cover = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Each pixel's lightness is weighed by its alpha. For example, lightness 200 at alpha
            // 1 and lightness 0 at alpha 0.5 give 200 / 1.5 = 133. An image with no cover at all
            // returns -1.
            sum += pixel.lightness() * pixel.alphaF();
            cover += pixel.alphaF();
        }
    return cover > 0 ? static_cast<int>(sum / cover) : -1;
}

// The drawings take the palette's text colour: dark grey ink would vanish on a dark toolbar.
TEST_F(ToolbarIconsWithoutThemeTest, DrawnIconsTakeThePalettesTextColour) {
    const QPalette before = QGuiApplication::palette();
    struct Case {
        const char* label;
        QColor window;
        QColor text;
        bool lightInk;
    };
    for (const Case& paletteCase :
         {Case{"dark palette", QColor(0x2b, 0x2b, 0x2b), QColor(0xee, 0xee, 0xee), true},
          Case{"light palette", QColor(0xef, 0xef, 0xef), QColor(0x10, 0x10, 0x10), false}}) {
        // The two-colour constructor derives the other roles from its colours; WindowText is then
        // set to the case's text colour explicitly.
        QPalette palette(paletteCase.text, paletteCase.window);
        palette.setColor(QPalette::WindowText, paletteCase.text);
        QApplication::setPalette(palette);
        for (const char* key : {"for01", "back01", "findtext"}) {
            const int lightness = InkLightness(ToolbarIcon(QLatin1String(key)).pixmap(24, 24).toImage());
            // Lightness 128 splits light ink from dark; a picture with no ink returns -1, which
            // counts as dark.
            EXPECT_EQ(lightness > 128, paletteCase.lightInk)
                << paletteCase.label << " " << key << " " << lightness;
        }
    }
    // The palette saved before the loop is put back, so later tests do not run on the last case's
    // colours.
    QApplication::setPalette(before);
}

} // namespace
} // namespace tyx
