/*
 * Tests QPainterSurface by drawing onto a 120 by 80 white image at a fifteenth of a pixel per
 * twip, then checking which pixels each box, line, circle, text run and picture inks, where each
 * call leaves the pen, and which arguments and states the surface refuses. SetUp fills the image
 * and begins the surface on it. Most tests end the surface before reading pixels, and widths are
 * checked to stay in twips whatever the device scale.
 */
#include "fakes/test_support.h"
#include "platform/qpainter_surface.h"
#include "ui/viewer/widget_application.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

namespace tyx::test {
namespace {

constexpr double kScreen = 1.0 / 15; // device pixels per twip on a 96-dpi image at zoom 1
const QRgb kWhite = qRgb(255, 255, 255);

class QPainterSurfaceTest : public testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetApplication();
        image.fill(Qt::white);
        ASSERT_TRUE(surface.begin(image, kScreen));
    }

    // The columns of row y that are not white.
    int inkedColumns(int y) {
        int inked = 0;
        for (int x = 0; x < image.width(); ++x)
            inked += image.pixel(x, y) != kWhite;
        return inked;
    }

    QImage image{120, 80, QImage::Format_ARGB32};
    QPainterSurface surface;
};

TEST_F(QPainterSurfaceTest, FilledBoxCoversExactlyItsPixels) {
    // The origin is added to each coordinate: x 150+150 = 300 twips is pixel 20 and 150+450 = 600
    // is pixel 40, y 300+150 = 450 is pixel 30 and 300+600 = 900 is pixel 60, so the fill covers
    // columns 20..39 and rows 30..59.
    surface.setOrigin(150, 300);
    surface.setForeColor({255, 0, 0});
    ASSERT_TRUE(surface.filledBox(150, 150, 450, 600)); // pixels 20..39 across, 30..59 down
    surface.end();

    // Every pixel is checked, so a fill that spills one pixel past any edge, or falls one short,
    // fails.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool inside = x >= 20 && x < 40 && y >= 30 && y < 60;
            ASSERT_EQ(image.pixel(x, y), inside ? qRgb(255, 0, 0) : kWhite) << x << ',' << y;
        }
    // The pen ends at the box's second corner as given, 450 and 600, without the origin added.
    EXPECT_EQ(surface.currentX(), 450);
    EXPECT_EQ(surface.currentY(), 600);
}

TEST_F(QPainterSurfaceTest, TextIsDrawnWhereItIsMeasured) {
    ASSERT_TRUE(surface.setFontSize(10));
    const std::string text = "MMMMMMMMMM";
    const double width = surface.textWidth(text);
    // 150 twips is pixel 10 on both axes, where the ink is expected to start.
    surface.setCurrentX(150);
    surface.setCurrentY(150);
    surface.printText(text);
    surface.end();

    EXPECT_DOUBLE_EQ(surface.currentX(), 150 + width);
    EXPECT_EQ(surface.currentY(), 150);
    // The bounds start beyond the image so that the first inked pixel sets them; if nothing is
    // inked, left and top stay at the image size and right stays at -1.
    int left = image.width();
    int right = -1;
    int top = image.height();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kWhite) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
            }
    // The ink starts at the pen and ends within the measured advance (an M has small side bearings).
    EXPECT_NEAR(left, 10, 1);
    // No ink above row 10 shows that the pen's y is the top of the text line, not its baseline.
    EXPECT_GE(top, 10);
    // The right edge may not pass the measured advance in pixels, rounded up, and may fall at most
    // 3 pixels short of it.
    EXPECT_LE(right, std::ceil((150 + width) * kScreen));
    EXPECT_GE(right, (150 + width) * kScreen - 3);
    // Ten capital Ms of a font metric-compatible with Arial: 0.833 of the 200-twip em each.
    EXPECT_NEAR(width, 1666, 1);
}

TEST_F(QPainterSurfaceTest, ArialIsLiberationSansAndWidthsDoNotDependOnTheDevice) {
    ASSERT_TRUE(surface.setFontSize(12));
    const double arial = surface.textWidth("Grand total 12.50");
    ASSERT_TRUE(surface.setFontName("Liberation Sans"));
    EXPECT_DOUBLE_EQ(surface.textWidth("Grand total 12.50"), arial);
    // 12 points is 240 twips, so a line is taller than the font size.
    EXPECT_GT(surface.textHeight(""), 240);
    // The height does not depend on the text: the empty string measures the same as "Ag".
    EXPECT_EQ(surface.textHeight(""), surface.textHeight("Ag"));

    QImage large(10, 10, QImage::Format_ARGB32);
    // Beginning again on another image at four times the scale must leave the width in twips
    // unchanged.
    ASSERT_TRUE(surface.begin(large, 4 * kScreen));
    EXPECT_DOUBLE_EQ(surface.textWidth("Grand total 12.50"), arial);
    surface.end();
}

TEST_F(QPainterSurfaceTest, DottedLinesInkFewerPixelsThanSolidOnes) {
    surface.setForeColor({0, 0, 255});
    ASSERT_TRUE(surface.line(150, 150, 1350, 150));
    surface.setDrawStyle(DrawStyle::Dot);
    ASSERT_TRUE(surface.line(150, 450, 1350, 450));
    surface.end();

    // The solid line runs from 150 to 1350 twips, 1200 / 15 = 80 columns of row 10, and every one
    // of them is inked.
    EXPECT_EQ(inkedColumns(10), 80);
    EXPECT_GT(inkedColumns(30), 20);
    // The dotted line on row 30 (450 / 15) must ink between a quarter and three quarters of those
    // 80 columns.
    EXPECT_LT(inkedColumns(30), 60);
}

TEST_F(QPainterSurfaceTest, CircleOutlineHasItsRadius) {
    ASSERT_TRUE(surface.circle(750, 600, 300)); // centre (50, 40), radius 20 pixels
    surface.end();

    // The centre stays white, so only the outline is drawn.
    EXPECT_EQ(image.pixel(50, 40), kWhite);
    // White has every bit set, so the AND differs from white as soon as any of columns 69, 70 or
    // 71 is inked, which allows a pixel of offset either way.
    EXPECT_NE(image.pixel(70, 40) & image.pixel(69, 40) & image.pixel(71, 40), kWhite);
    // The pen is left at the circle's centre.
    EXPECT_EQ(surface.currentX(), 750);
}

TEST_F(QPainterSurfaceTest, PictureFillsItsRectangle) {
    TemporaryFolder folder;
    QImage blue(4, 4, QImage::Format_RGB32);
    blue.fill(qRgb(0, 0, 255));
    for (const char* name : {"blue.png", "blue.bmp", "blue.jpg"}) {
        const std::string path = folder.file(name);
        ASSERT_TRUE(blue.save(QString::fromStdString(path)));
        // The image is cleared for each format so that each draw is judged alone.
        image.fill(Qt::white);
        ASSERT_TRUE(surface.paintPicture(path, 150, 150, 300, 150)) << name; // pixels 10..29, 10..19
        // The two inside corners, a middle point, and one pixel beyond each of the four edges.
        for (const auto& [x, y, inside] : {std::tuple{10, 10, true},
                                           {29, 19, true},
                                           {20, 15, true},
                                           {9, 15, false},
                                           {30, 15, false},
                                           {20, 9, false},
                                           {20, 20, false}}) {
            const QColor pixel = image.pixelColor(x, y);
            // A colour range rather than exact blue, because the JPEG copy is lossy and the scaled
            // edges may blend.
            EXPECT_EQ(pixel.blue() > 200 && pixel.red() < 60, inside) << name << ' ' << x << ',' << y;
        }
    }
    EXPECT_FALSE(surface.paintPicture(folder.file("missing.png"), 0, 0, 10, 10));
}

TEST_F(QPainterSurfaceTest, RefusesWhatTheDeviceCannotTake) {
    EXPECT_FALSE(surface.setFontSize(0));
    EXPECT_FALSE(surface.setFontSize(-3));
    EXPECT_FALSE(surface.setFontName(""));
    EXPECT_FALSE(surface.setDrawWidth(0));
    // A coordinate of 1e12 twips is refused, as is a NaN below.
    EXPECT_FALSE(surface.line(0, 0, 1e12, 0));
    EXPECT_FALSE(surface.filledBox(0, 0, 10, std::nan("")));
    surface.end();
    // Once the surface has ended, drawing is refused.
    EXPECT_FALSE(surface.line(0, 0, 10, 10));
}

} // namespace
} // namespace tyx::test
