#pragma once

#include "canvas/surface.h"
#include "canvas_tool.h"

// The line and the rectangle: while dragged, a preview in the inverse colour drawn with
// exclusive-or, so drawing it again takes it off; on release the shape in the drawing colour.
// One class serves both tools, which differ only in the form they draw.
class XorShapeTool final : public CanvasTool
{
public:
    // The line with Segment, the rectangle with Box.
    XorShapeTool(ToolContext &context, Surface::LineForm form);

    void press(QPointF at, Qt::MouseButton button) override;
    void move(QPointF at, bool held) override;
    void release(QPointF at) override;

private:
    const Surface::LineForm m_form;
    bool m_dragging = false;
    QPointF m_start, m_end;
};
