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

    m_tools.paintOverlays(painter);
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
