/*
 * Shows a drawn page inside a widget with its own two scroll bars, and turns pointer, wheel and
 * key input into scrolling or into signals for the viewer. layoutPage decides which bars show and
 * computes m_offset, the page's top-left in the widget; every bar change reaches it through
 * valueChanged. A zoom takes two steps: keepPointForZoom records the anchor and scroll state, then
 * setPage, after laying out the new image, scrolls so that the anchored page point stays put.
 */
#include "ui/viewer/page_view.h"

#include "viewer/page_placement.h"
#include "viewer/zoom_anchor.h"
#include "viewer/zoom_levels.h"

#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>

namespace tyx {

namespace {

constexpr int kWheelStepsPerNotch = 1;

} // namespace

PageView::PageView(QWidget* parent)
    : QWidget(parent), m_vertical(new QScrollBar(Qt::Vertical, this)),
      m_horizontal(new QScrollBar(Qt::Horizontal, this)) {
    for (QScrollBar* bar : {m_vertical, m_horizontal}) {
        // Bars run over a fixed step range rather than pixels; PlacePageAxis and
        // ScrollValueForOffset convert between a step and a page offset, so a small page and a
        // large one scroll in the same number of steps.
        bar->setRange(0, kScrollSteps);
        bar->setSingleStep(1);
        bar->setPageStep(4);
        connect(bar, &QScrollBar::valueChanged, this, [this] { layoutPage(); });
    }
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(212, 208, 200));
    setPalette(background);
}

void PageView::setPage(const QImage& page, const QVector<ScreenLink>& links, QPointF origin, double zoom) {
    m_page = page;
    m_links = links;
    m_origin = origin;
    m_zoom = zoom;
    // Layout comes before the kept point: the new image's size decides which bars show and the
    // free area that scrollToKeptPoint measures.
    layoutPage();
    scrollToKeptPoint();
}

void PageView::keepPointForZoom() {
    if (m_page.isNull())
        return;
    const QRect area = freeArea();
    // The anchor is the wheel position while a Ctrl+wheel zoom runs, else the middle of the free
    // area; the page size is in device-independent pixels.
    m_keptPoint = KeptPoint{m_wheelPoint.value_or(area.center()),
                            m_page.size() / m_page.devicePixelRatio(),
                            area,
                            m_horizontal->value(),
                            m_vertical->value(),
                            m_zoom};
}

void PageView::scrollToKeptPoint() {
    if (!m_keptPoint || m_page.isNull())
        return;
    const KeptPoint kept = *m_keptPoint;
    // Reset first, so a kept point serves one page only; a later setPage without keepPointForZoom
    // leaves the scroll alone.
    m_keptPoint.reset();
    const QRect area = freeArea();
    m_horizontal->setValue(AnchoredScrollValue({kept.zoom, m_zoom, kept.pageSize.width(), kept.area.width(),
                                                area.width(), kept.horizontal, kept.anchor.x()}));
    m_vertical->setValue(AnchoredScrollValue({kept.zoom, m_zoom, kept.pageSize.height(), kept.area.height(),
                                              area.height(), kept.vertical, kept.anchor.y()}));
}

void PageView::clearPage() {
    m_page = QImage();
    m_links.clear();
    layoutPage();
}

void PageView::resetScroll() {
    m_keptPoint.reset();
    m_vertical->setValue(0);
    m_horizontal->setValue(0);
}

void PageView::setEmptyHint(const QString& hint) {
    m_emptyHint = hint;
    update();
}

void PageView::scrollToShow(const QRect& area) {
    const QRect free = freeArea();
    // The area is in page pixels, so m_offset moves it into widget coordinates before the in-sight
    // test.
    if (free.contains(area.translated(m_offset)))
        return;
    const QSize size = m_page.size() / (m_page.isNull() ? 1 : m_page.devicePixelRatio());
    // The offset that would put the area's centre on the free area's centre; ScrollValueForOffset
    // turns it into a bar value within range.
    const QPoint wanted = free.center() - area.center();
    m_horizontal->setValue(ScrollValueForOffset(size.width(), free.width(), wanted.x()));
    m_vertical->setValue(ScrollValueForOffset(size.height(), free.height(), wanted.y()));
}

QRect PageView::freeArea() const {
    const int right = m_vertical->isVisible() ? m_vertical->sizeHint().width() : 0;
    const int bottom = m_horizontal->isVisible() ? m_horizontal->sizeHint().height() : 0;
    return QRect(0, 0, width() - right, height() - bottom);
}

QRect PageView::pageRect() const {
    return QRect(m_offset, m_page.size() / m_page.devicePixelRatio());
}

void PageView::layoutPage() {
    const QSize pageSize = m_page.size() / (m_page.isNull() ? 1 : m_page.devicePixelRatio());
    // A bar needs the room of the other one when that one is shown, so decide twice.
    bool needVertical = false;
    bool needHorizontal = false;
    // A page just wider than the view shows the horizontal bar in the first pass; the second pass
    // then checks the page's height against the reduced free height, which may call for the
    // vertical bar too.
    for (int pass = 0; pass < 2; ++pass) {
        const int freeWidth = width() - (needVertical ? m_vertical->sizeHint().width() : 0);
        const int freeHeight = height() - (needHorizontal ? m_horizontal->sizeHint().height() : 0);
        needHorizontal = PlacePageAxis(pageSize.width(), freeWidth, 0).scrollBarShown;
        needVertical = PlacePageAxis(pageSize.height(), freeHeight, 0).scrollBarShown;
    }
    m_vertical->setVisible(needVertical);
    m_horizontal->setVisible(needHorizontal);
    // A hidden bar is reset to 0, so a page that fits is placed as PlacePageAxis places it at step
    // 0.
    if (!needVertical)
        m_vertical->setValue(0);
    if (!needHorizontal)
        m_horizontal->setValue(0);
    const QRect area = freeArea();
    m_vertical->setGeometry(area.right() + 1, 0, m_vertical->sizeHint().width(), area.height());
    m_horizontal->setGeometry(0, area.bottom() + 1, area.width(), m_horizontal->sizeHint().height());
    m_offset = QPoint(PlacePageAxis(pageSize.width(), area.width(), m_horizontal->value()).offset,
                      PlacePageAxis(pageSize.height(), area.height(), m_vertical->value()).offset);
    update();
}

void PageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_page.isNull()) {
        painter.setPen(QColor(80, 80, 80)); // on the fixed grey background
        painter.drawText(rect().adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap, m_emptyHint);
        return;
    }
    painter.save();
    painter.setClipRect(freeArea());
    const QRect rect = pageRect();
    // A translucent shadow 3 pixels down and right, drawn before the image so that only its offset
    // edge shows; the clip keeps both off the bars.
    painter.fillRect(rect.translated(3, 3), QColor(0, 0, 0, 60));
    painter.drawImage(rect.topLeft(), m_page);
    painter.restore();
    if (m_tabbedTo) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(freeArea().adjusted(1, 1, -1, -1));
    }
}

void PageView::focusInEvent(QFocusEvent* event) {
    // Only focus by Tab or Backtab frames the view; focus gained any other way clears the frame.
    m_tabbedTo = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    update();
    QWidget::focusInEvent(event);
}

void PageView::focusOutEvent(QFocusEvent* event) {
    m_tabbedTo = false;
    update();
    QWidget::focusOutEvent(event);
}

void PageView::resizeEvent(QResizeEvent*) {
    layoutPage();
    emit resized();
}

const ScreenLink* PageView::linkAt(QPoint widgetPoint) const {
    // Links are in page pixels, so the widget point is shifted by m_offset; where areas overlap,
    // the first link in list order wins.
    const QPoint onPage = widgetPoint - m_offset;
    for (const auto& link : m_links)
        if (link.area.contains(onPage))
            return &link;
    return nullptr;
}

void PageView::mousePressEvent(QMouseEvent* event) {
    if (m_tabbedTo) {
        m_tabbedTo = false; // the pointer took over from the keyboard
        update();
    }
    if (event->button() != Qt::LeftButton)
        return;
    // A click on a link only emits linkActivated and starts no drag.
    if (const ScreenLink* link = linkAt(event->position().toPoint())) {
        emit linkActivated(link->target);
        return;
    }
    m_dragging = true;
    m_dragStart = event->position().toPoint();
    m_dragStartOffset = m_offset;
}

void PageView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        setCursor(Qt::ClosedHandCursor);
        // The grabbed point follows the pointer, within the scroll range of each bar.
        const QPoint wanted = m_dragStartOffset + (at - m_dragStart);
        const QRect area = freeArea();
        const QSize size = m_page.size() / m_page.devicePixelRatio();
        m_horizontal->setValue(ScrollValueForOffset(size.width(), area.width(), wanted.x()));
        m_vertical->setValue(ScrollValueForOffset(size.height(), area.height(), wanted.y()));
    } else {
        m_dragging = false;
        setCursor(linkAt(at) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    const QPointF onPage = QPointF(at - m_offset) - m_origin;
    // Pixels from the report origin are divided by zoom and multiplied by 15: at zoom 2, a point
    // 30 pixels right of the origin gives x = 225.
    emit pointerMoved(static_cast<int>(std::lround(onPage.x() * 15 / m_zoom)),
                      static_cast<int>(std::lround(onPage.y() * 15 / m_zoom)));
}

void PageView::mouseReleaseEvent(QMouseEvent*) {
    m_dragging = false;
    setCursor(Qt::ArrowCursor);
}

void PageView::wheelEvent(QWheelEvent* event) {
    const bool towardsUser = event->angleDelta().y() < 0;
    if (event->modifiers() & Qt::ControlModifier) {
        // Set only while the signal is emitted, so a keepPointForZoom run from a direct slot of
        // wheelZoom anchors on the pointer.
        m_wheelPoint = event->position().toPoint();
        emit wheelZoom(!towardsUser);
        m_wheelPoint.reset();
        return;
    }
    if (!(event->modifiers() & Qt::ShiftModifier)) {
        // A page that shows its bottom (or top) already goes on to the next (or previous) one.
        const bool atEdge =
            m_vertical->isHidden() || m_vertical->value() == (towardsUser ? m_vertical->maximum() : 0);
        if (atEdge && event->angleDelta().y() != 0) {
            emit wheelPastEdge(towardsUser);
            return;
        }
    }
    // Shift makes the wheel scroll sideways, one step per event whatever the size of the delta.
    QScrollBar* bar = (event->modifiers() & Qt::ShiftModifier) ? m_horizontal : m_vertical;
    bar->setValue(bar->value() + (towardsUser ? kWheelStepsPerNotch : -kWheelStepsPerNotch));
}

void PageView::keyPressEvent(QKeyEvent* event) {
    if (event->text() == QLatin1String("+")) {
        emit zoomKey(true);
    } else if (event->text() == QLatin1String("-")) {
        emit zoomKey(false);
    } else if (event->key() == Qt::Key_Down) {
        m_vertical->setValue(m_vertical->value() + 1);
    } else if (event->key() == Qt::Key_Up) {
        m_vertical->setValue(m_vertical->value() - 1);
    } else if (event->key() == Qt::Key_Right) {
        m_horizontal->setValue(m_horizontal->value() + 1);
    } else if (event->key() == Qt::Key_Left) {
        m_horizontal->setValue(m_horizontal->value() - 1);
    } else {
        QWidget::keyPressEvent(event);
    }
}

bool PageView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const ScreenLink* link = linkAt(help->pos()))
            QToolTip::showText(help->globalPos(), link->target, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

} // namespace tyx
