#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>
#include <optional>

class QScrollBar;

namespace tyx {

// A clickable area of the page on screen, in page pixels.
struct ScreenLink {
    QRect area;
    QString target;
};

// The page on screen: the drawn page image inside a free area with two scroll bars of 20 steps each,
// centred when it is smaller than the area, panned by dragging with the left button. Links show a hand
// pointer and their target as tooltip; clicking one emits linkActivated.
class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);

    // Shows a newly drawn page with its link areas; origin is where report point (0, 0) lies on it.
    void setPage(const QImage& page, const QVector<ScreenLink>& links, QPointF origin, double zoom);
    void clearPage();
    // The text shown in the middle of the view while it holds no page.
    void setEmptyHint(const QString& hint);
    // Both scroll bars back to 0, forgetting a point kept for a zoom.
    void resetScroll();
    // The next page set (the same page at another zoom) is scrolled so that the point of this page at
    // the middle of the free area (under the pointer, for a zoom by the wheel) stays where it is.
    void keepPointForZoom();
    // Scrolls so that area (page pixels) lies as near the middle of the free area as the bars allow,
    // unless it is in sight already.
    void scrollToShow(const QRect& area);
    const QImage& page() const { return m_page; }
    QScrollBar* verticalBar() const { return m_vertical; }
    QScrollBar* horizontalBar() const { return m_horizontal; }

signals:
    void linkActivated(const QString& target);
    // The pointer's position in report units at 100 %.
    void pointerMoved(int x, int y);
    void zoomKey(bool in);
    void wheelZoom(bool in);
    // The wheel turned on past the bottom of the page (forward) or the top (back).
    void wheelPastEdge(bool forward);
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Reached by Tab or Backtab: the view is framed in the highlight colour until the keyboard leaves.
    bool m_tabbedTo = false;
    QRect freeArea() const;
    QRect pageRect() const;
    void layoutPage();
    const ScreenLink* linkAt(QPoint widgetPoint) const;
    // Scrolls the page just set so that the kept point lies under its anchor again.
    void scrollToKeptPoint();

    // What keepPointForZoom saw before the zoom.
    struct KeptPoint {
        QPoint anchor; // in the view
        QSize pageSize;
        QRect area;
        int horizontal = 0;
        int vertical = 0;
        double zoom = 1;
    };

    QImage m_page;
    QString m_emptyHint;
    QVector<ScreenLink> m_links;
    QPointF m_origin;
    double m_zoom = 1;
    QScrollBar* m_vertical;
    QScrollBar* m_horizontal;
    QPoint m_offset;
    bool m_dragging = false;
    QPoint m_dragStart;
    QPoint m_dragStartOffset;
    std::optional<KeptPoint> m_keptPoint;
    std::optional<QPoint> m_wheelPoint; // the pointer while a wheel zoom runs
};

} // namespace tyx
