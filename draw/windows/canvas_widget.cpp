#include "canvas_widget.h"

#include "canvas/surface.h"
#include "canvas/tool_machine.h"

#include <QMouseEvent>
#include <QPainter>

CanvasWidget::CanvasWidget(Surface &surface, ToolMachine &tools, QWidget *parent)
    : QWidget(parent)
    , m_surface(surface)
    , m_tools(tools)
{
    setObjectName(QStringLiteral("picture1"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    resize(surface.size());
    connect(&surface, &Surface::changed, this, qOverload<const QRect &>(&QWidget::update));
    connect(&tools, &ToolMachine::overlaysChanged, this, qOverload<>(&QWidget::update));
    connect(&tools, &ToolMachine::cursorChanged, this,
        [this](Qt::CursorShape shape) { setCursor(shape); });
}

void CanvasWidget::followSurfaceSize()
{
    if (size() != m_surface.size())
        resize(m_surface.size());
    update();
}

void CanvasWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), m_surface.image(), event->rect());

    if (m_tools.stampVisible()) {
        // The stamp shows what a press will print: white is transparent. It follows the pointer,
        // so it is converted only when the tools change it.
        const QImage &stamp = m_tools.stamp();
        if (stamp.cacheKey() != m_shownStampKey) {
            m_shownStamp = whiteAsTransparent(stamp);
            m_shownStampKey = stamp.cacheKey();
        }
        painter.drawImage(m_tools.stampRect().topLeft(), m_shownStamp);
        painter.setPen(QPen(QColor(33, 110, 200), 1, Qt::DashLine));
        painter.drawRect(m_tools.stampRect().adjusted(0, 0, -1, -1));
    }
    if (m_tools.eraserVisible()) {
        // Black dots on white, so the square shows on dark pictures too.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(m_tools.eraserSquare());
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(m_tools.eraserSquare());
    }
    // Black dashes over a white line show on any picture.
    for (const QLineF &edge : m_tools.selectionEdges()) {
        if (edge.p1() == edge.p2())
            continue;
        painter.setPen(QPen(Qt::white, 1));
        painter.drawLine(edge);
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawLine(edge);
    }
    if (m_tools.rubberVisible()) {
        painter.setPen(QPen(m_tools.rubberColour(), 1));
        painter.drawLine(m_tools.rubberLine());
    }
}

void CanvasWidget::mousePressEvent(QMouseEvent *event)
{
    m_tools.press(event->position(), event->button());
}

void CanvasWidget::mouseMoveEvent(QMouseEvent *event)
{
    m_tools.move(event->position(), event->buttons());
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent *event)
{
    m_tools.release(event->position(), event->button());
}

void CanvasWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double-click is not a press of its own.
    m_tools.doubleClick(event->position());
}
