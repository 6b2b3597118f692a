#include "stamp_tool.h"

#include "canvas/stamp_geometry.h"
#include "canvas/tool_machine.h"

StampTool::StampTool(ToolMachine &machine)
    : m_machine(machine)
    , m_stamp(kStampSize, QImage::Format_RGB32)
{
    m_stamp.fill(Qt::white);
}

void StampTool::move(QPointF at, bool)
{
    if (!m_placing)
        return;
    m_at = roundedPoint(at) - QPoint(kStampOffset, kStampOffset);
    m_pointer = QPointF(at.x(), roundHalfEven(at.y()));
    emit m_machine.overlaysChanged();
}

void StampTool::cancel()
{
    m_placing = false;
    m_visible = false;
    m_stamp.fill(Qt::white);
    emit m_machine.overlaysChanged();
}

void StampTool::show()
{
    m_visible = true;
    emit m_machine.overlaysChanged();
}

void StampTool::arm(const QImage &preview)
{
    Surface stamp(preview.size().expandedTo(kStampSize));
    stamp.transparentCopy(preview, preview.rect(), QPoint(0, 0));
    m_stamp = stamp.image();
    m_placing = true;
    emit m_machine.overlaysChanged();
}

void StampTool::print()
{
    m_machine.canvas().transparentCopy(m_stamp, m_stamp.rect(),
        QPoint(roundHalfEven(m_pointer.x() - kStampOffset), int(m_pointer.y()) - kStampOffset));
    cancel();
}

bool StampTool::contains(QPointF at) const
{
    return m_visible && rect().contains(at.toPoint());
}
