#include "tool_machine.h"

#include <QLocale>

namespace {

// The spray's timer asks for 1 ms; the system it was made for ticks about every 16 ms, which
// gives the spray its density, so that rate is used here.
constexpr int kSprayInterval = 16;

} // namespace

ToolMachine::ToolMachine(Surface &canvas, UndoHistory &history, QObject *parent)
    : QObject(parent)
    , m_canvas(canvas)
    , m_history(history)
{
    m_sprayTimer.setObjectName(QStringLiteral("sprayTimer"));
    m_sprayTimer.setInterval(kSprayInterval);
    connect(&m_sprayTimer, &QTimer::timeout, this, &ToolMachine::sprayTick);
    m_stamp = QImage(kStampSize, QImage::Format_RGB32);
    m_stamp.fill(Qt::white);
}

QString ToolMachine::positionText(QPointF at)
{
    return QStringLiteral("当前鼠标位置 X=%1，Y=%2")
        .arg(QString::number(at.x(), 'g', QLocale::FloatingPointShortest),
            QString::number(at.y(), 'g', QLocale::FloatingPointShortest));
}

void ToolMachine::chooseTool(Tool tool)
{
    m_tool = tool;
    emit statusTextChanged(toolStatusText(tool));
    if (tool != Tool::Eraser)
        emit cursorChanged(Qt::ArrowCursor);
    if (tool == Tool::Pen) {
        setWidthPosition(0);
        m_canvas.setPenWidth(1);
    }
    // An unarmed or abandoned stamp would otherwise stay on the canvas and swallow presses.
    if (m_stampVisible)
        dropStamp();
}

void ToolMachine::chooseMove()
{
    m_tool = Tool::Move;
    emit cursorChanged(Qt::SizeAllCursor);
}

void ToolMachine::chooseStamp()
{
    m_tool = Tool::Stamp;
    m_stampVisible = true;
    emit statusTextChanged(toolStatusText(Tool::Stamp));
    emit overlaysChanged();
}

void ToolMachine::setPrimaryColour(const QColor &colour)
{
    m_primary = colour;
    emit coloursChanged();
}

void ToolMachine::setSecondaryColour(const QColor &colour)
{
    m_secondary = colour;
    emit coloursChanged();
}

void ToolMachine::setWidthPosition(int position)
{
    m_widthPosition = position;
    m_canvas.setPenWidth(position + 1);
    emit widthPositionChanged(position);
}

void ToolMachine::undo()
{
    if (const auto snapshot = m_history.pop())
        m_canvas.setPicture(*snapshot);
}

void ToolMachine::press(QPointF at, Qt::MouseButton button)
{
    if (overStamp(at)) {
        pressStamp();
        return;
    }
    if (button == Qt::RightButton)
        m_canvas.setDrawColour(m_secondary);
    else if (button == Qt::LeftButton)
        m_canvas.setDrawColour(m_primary);
    m_history.push(m_canvas.image(), m_canvas.takeWrittenArea());
    pressTool(at, button);
}

void ToolMachine::move(QPointF at, Qt::MouseButtons buttons)
{
    // Without a held button the pointer over the stamp moves the stamp's box, not the canvas.
    if (buttons == Qt::NoButton && overStamp(at))
        return;
    moveTool(at, buttons != Qt::NoButton);
    emit positionTextChanged(positionText(at));
}

void ToolMachine::release(QPointF at, Qt::MouseButton)
{
    releaseTool(at);
}

void ToolMachine::pressTool(QPointF at, Qt::MouseButton button)
{
    switch (m_tool) {
    case Tool::Pen:
        penPress(at);
        break;
    case Tool::Eraser:
        eraserPress(at);
        break;
    case Tool::Fill:
        fillPress(at);
        break;
    case Tool::Line:
    case Tool::Rectangle:
        xorShapePress(at);
        break;
    case Tool::Circle:
        circlePress(at);
        break;
    case Tool::Text:
        m_canvas.setCurrentPoint(at);
        emit textRequested();
        break;
    case Tool::Waveform:
        emit waveformRequested(at);
        break;
    case Tool::Move:
        movePress(at);
        break;
    case Tool::Spray:
        sprayPress(at);
        break;
    case Tool::RoundRect:
        roundRectPress(at);
        break;
    case Tool::Picker:
        pickerPress(at, button);
        break;
    case Tool::Polygon:
        polygonPress(at);
        break;
    case Tool::Selection:
        selectionPress(at);
        break;
    default:
        break;
    }
}

void ToolMachine::moveTool(QPointF at, bool held)
{
    switch (m_tool) {
    case Tool::Pen:
        penMove(at, held);
        break;
    case Tool::Eraser:
        eraserMove(at, held);
        break;
    case Tool::Line:
    case Tool::Rectangle:
        xorShapeMove(at, held);
        break;
    case Tool::Circle:
        circleMove(at, held);
        break;
    case Tool::Move:
        moveMove(at, held);
        break;
    case Tool::Spray:
        sprayMove(at, held);
        break;
    case Tool::RoundRect:
        roundRectMove(at, held);
        break;
    case Tool::Polygon:
        polygonMove(at);
        break;
    case Tool::Selection:
        selectionMove(at, held);
        break;
    case Tool::Stamp:
        if (m_placing) {
            m_stampAt = roundedPoint(at) - QPoint(kStampOffset, kStampOffset);
            m_stampPointer = QPointF(at.x(), roundHalfEven(at.y()));
            emit overlaysChanged();
        }
        break;
    default:
        break;
    }
}

void ToolMachine::releaseTool(QPointF at)
{
    switch (m_tool) {
    case Tool::Pen:
        penRelease();
        break;
    case Tool::Eraser:
        eraserRelease();
        break;
    case Tool::Line:
    case Tool::Rectangle:
        xorShapeRelease();
        break;
    case Tool::Circle:
        circleRelease(at);
        break;
    case Tool::Move:
        moveRelease();
        break;
    case Tool::Spray:
        sprayRelease();
        break;
    case Tool::Polygon:
        polygonMove(at);
        break;
    case Tool::Selection:
        selectionRelease(at);
        break;
    default:
        break;
    }
}

void ToolMachine::movePress(QPointF at)
{
    m_drag.move = true;
    m_start = at;
}

void ToolMachine::moveMove(QPointF at, bool held)
{
    if (held && m_drag.move)
        emit canvasMoveRequested(at - m_start);
}

void ToolMachine::moveRelease()
{
    emit cursorChanged(Qt::ArrowCursor);
    m_drag.move = false;
}

void ToolMachine::armStamp(const QImage &preview)
{
    Surface stamp(preview.size().expandedTo(kStampSize));
    stamp.transparentCopy(preview, preview.rect(), QPoint(0, 0));
    m_stamp = stamp.image();
    m_placing = true;
    emit overlaysChanged();
}

void ToolMachine::pressStamp()
{
    m_history.push(m_canvas.image(), m_canvas.takeWrittenArea());
    if (m_tool != Tool::Stamp)
        return;
    m_canvas.transparentCopy(m_stamp, m_stamp.rect(),
        QPoint(roundHalfEven(m_stampPointer.x() - kStampOffset),
            int(m_stampPointer.y()) - kStampOffset));
    dropStamp();
}

bool ToolMachine::overStamp(QPointF at) const
{
    return m_stampVisible && stampRect().contains(at.toPoint());
}

void ToolMachine::dropStamp()
{
    m_placing = false;
    m_stampVisible = false;
    m_stamp.fill(Qt::white);
    emit overlaysChanged();
}
