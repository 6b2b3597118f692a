#pragma once

#include "surface.h"
#include "tool_codes.h"
#include "undo_history.h"

#include <QLineF>
#include <QObject>

#include <array>
#include <map>
#include <memory>

class CanvasTool;
class EraserTool;
class PolygonTool;
class SelectionTool;
class SprayTool;
class StampTool;

// The canvas's tools: the table of tools (one class each, in tools/), the colours and line width
// they share, and the undo step each press begins. It takes the canvas's mouse events in canvas
// pixels and hands them to the current tool. It needs no window, so tests drive it directly.
//
// Every press on the canvas begins an undo step and then runs the tool; a press on the armed
// component stamp prints the stamp instead. Things that need a window (the text and waveform
// windows, moving the canvas widget) are asked for by signals.
class ToolMachine : public QObject
{
    Q_OBJECT
public:
    // The machine makes the canvas keep what it overwrites in the history.
    ToolMachine(Surface &canvas, UndoHistory &history, QObject *parent = nullptr);
    ~ToolMachine() override;

    Tool tool() const { return m_tool; }
    Surface &canvas() { return m_canvas; }

    // A tool-box button: the tool, its status text, the arrow pointer (the eraser keeps the
    // pointer); the pen also goes back to the first line width.
    void chooseTool(Tool tool);
    // The canvas-move menu item: tool 10 with the four-headed pointer; the status stays.
    void chooseMove();
    // The component button: tool 15 and the (still empty) stamp shown on the canvas.
    void chooseStamp();

    void press(QPointF at, Qt::MouseButton button);
    void move(QPointF at, Qt::MouseButtons buttons);
    void release(QPointF at, Qt::MouseButton button);
    // The second press of a double-click: only the polygon acts on it, closing the polygon.
    void doubleClick(QPointF at);
    // One burst of the spray; the spray's timer calls it while a spray press is held.
    void sprayTick();
    bool spraying() const;
    void setRandomSeed(quint32 seed);

    // Undoes the newest step; nothing when there is none. Tool and colours stay.
    void undo();

    // Clipboard of the selection; each does nothing until a selection was dragged.
    void cut();
    void copy();
    void paste();
    const QImage &clipboard() const;
    // The region cut, copy and paste use: from the press corner, the dragged width to the right
    // and the dragged height downwards.
    QRect selectionRegion() const;

    // The component window's preview becomes the stamp (white is transparent) and the stamp
    // follows the pointer.
    void armStamp(const QImage &preview);
    bool placing() const;
    bool stampVisible() const;
    QRect stampRect() const;
    const QImage &stamp() const;

    QColor primaryColour() const { return m_primary; }
    QColor secondaryColour() const { return m_secondary; }
    void setPrimaryColour(const QColor &colour);
    void setSecondaryColour(const QColor &colour);
    // The border colour of the fill: the drawing colour of the last finished pen stroke, line,
    // rectangle or circle.
    QColor lastColour() const { return m_lastColour; }
    void setLastColour(const QColor &colour) { m_lastColour = colour; }

    // The line-width list position, counted from 0; the pen width is position + 1.
    int widthPosition() const { return m_widthPosition; }
    void setWidthPosition(int position);

    bool eraserVisible() const;
    QRectF eraserSquare() const;
    // Edges 1–4 of the selection rectangle; all (0, 0) until the first selection drag.
    const std::array<QLineF, 4> &selectionEdges() const;
    bool rubberVisible() const;
    QLineF rubberLine() const;
    QColor rubberColour() const;

    // "当前鼠标位置 X=12，Y=7": the pointer read-out of the status bar.
    static QString positionText(QPointF at);

signals:
    void statusTextChanged(const QString &text);
    void positionTextChanged(const QString &text);
    void cursorChanged(Qt::CursorShape shape);
    void coloursChanged();
    void widthPositionChanged(int position);
    // The eraser square, selection edges, rubber line or stamp changed.
    void overlaysChanged();
    // A text-tool press: the current point is set; the text window should show.
    void textRequested();
    // A waveform-tool press at this point; the window asks and shows the waveform window.
    void waveformRequested(QPointF at);
    // A canvas-move drag: move the canvas widget by this much.
    void canvasMoveRequested(QPointF delta);

private:
    // The current tool; none for the zoom and before any choice.
    CanvasTool *current() const;

    Surface &m_canvas;
    UndoHistory &m_history;
    Tool m_tool = Tool::None;

    QColor m_primary = Qt::black;
    QColor m_secondary = Qt::white;
    QColor m_lastColour = Qt::black;
    int m_widthPosition = 0;

    std::map<Tool, std::unique_ptr<CanvasTool>> m_tools;
    // The tools whose state the canvas widget and the commands read.
    EraserTool *m_eraser = nullptr;
    SprayTool *m_spray = nullptr;
    PolygonTool *m_polygon = nullptr;
    SelectionTool *m_selection = nullptr;
    StampTool *m_stamp = nullptr;
};
