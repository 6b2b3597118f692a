#pragma once

#include "canvas_tool.h"

#include <QImage>
#include <QPoint>
#include <QRect>

// The component stamp: once armed with the component window's preview it hangs under the
// pointer; a press on it prints it (white is transparent) and takes it off the canvas.
class StampTool final : public CanvasTool
{
public:
    explicit StampTool(ToolContext &context);

    // Presses beside the stamp print nothing; a press on it reaches print() instead.
    void press(QPointF, Qt::MouseButton) override { }
    void move(QPointF at, bool held) override;
    // The stamp, white as transparent, in a dashed box.
    void paintOverlay(QPainter &painter) const override;

    // The stamp leaves the canvas and is emptied.
    void cancel();

    // The stamp shows on the canvas, still empty until armed.
    void show();
    void arm(const QImage &preview);
    // Prints the stamp where it hangs and takes it off.
    void print();
    bool contains(QPointF at) const;

    bool placing() const { return m_placing; }
    bool visible() const { return m_visible; }
    QRect rect() const { return QRect(m_at, m_stamp.size()); }
    const QImage &stamp() const { return m_stamp; }

private:
    void setStamp(const QImage &stamp);

    QImage m_stamp;
    // The stamp as painted, converted once per change since it follows the pointer.
    QImage m_shown;
    QPoint m_at;
    bool m_visible = false;
    bool m_placing = false;
    QPointF m_pointer; // x as given, y already rounded
};
