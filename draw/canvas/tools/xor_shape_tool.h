#pragma once

#include "canvas/surface.h"
#include "canvas_tool.h"

class ToolMachine;

// The line and the rectangle: while dragged, a preview in the inverse colour drawn with
// exclusive-or, so drawing it again takes it off; on release the shape in the drawing colour.
// One class serves both tools, which differ only in the form they draw.
class XorShapeTool final : public CanvasTool
{
public:
    XorShapeTool(ToolMachine &machine, Surface::LineForm form)
        : m_machine(machine)
        , m_form(form)
    { }

    void press(QPointF at, Qt::MouseButton button) override;
    void move(QPointF at, bool held) override;
    void release(QPointF at) override;

private:
    ToolMachine &m_machine;
    const Surface::LineForm m_form;
    bool m_dragging = false;
    QPointF m_start, m_end;
};
