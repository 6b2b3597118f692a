#pragma once

#include "stamp_geometry.h"
#include "surface.h"
#include "tool_codes.h"
#include "undo_history.h"

#include <QLineF>
#include <QObject>
#include <QRandomGenerator>
#include <QTimer>
#include <array>

// The canvas's tools as a state machine: it takes the canvas's mouse events in canvas pixels,
// draws on the Surface, records an undo snapshot at every press, and keeps what the canvas shows
// on top of the drawing (eraser square, selection edges, polygon rubber line, component stamp)
// as plain state that a widget paints. It needs no window, so tests drive it directly.
//
// Every press on the canvas pushes a snapshot and then runs the tool; a press on the armed
// component stamp prints the stamp instead. Things that need a window (the text and waveform
// windows, moving the canvas widget) are asked for by signals.
class ToolMachine : public QObject
{
    Q_OBJECT
public:
    ToolMachine(Surface &canvas, UndoHistory &history, QObject *parent = nullptr);

    Tool tool() const { return m_tool; }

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
    // Closes the current polygon, whatever the tool.
    void doubleClick(QPointF at);
    // One burst of the spray; the spray's timer calls it while a spray press is held.
    void sprayTick();
    bool spraying() const { return m_sprayTimer.isActive(); }
    void setRandomSeed(quint32 seed) { m_random.seed(seed); }

    // Restores the newest snapshot; nothing when there is none. Tool and colours stay.
    void undo();

    // Clipboard of the selection; each does nothing until a selection was dragged.
    void cut();
    void copy();
    void paste();
    const QImage &clipboard() const { return m_clipboard; }
    // The region cut, copy and paste use: from the press corner, the dragged width to the right
    // and the dragged height downwards.
    QRect selectionRegion() const;

    // The component window's preview becomes the stamp (white is transparent) and the stamp
    // follows the pointer.
    void armStamp(const QImage &preview);
    bool placing() const { return m_placing; }
    bool stampVisible() const { return m_stampVisible; }
    QRect stampRect() const { return QRect(m_stampAt, m_stamp.size()); }
    const QImage &stamp() const { return m_stamp; }

    QColor primaryColour() const { return m_primary; }
    QColor secondaryColour() const { return m_secondary; }
    void setPrimaryColour(const QColor &colour);
    void setSecondaryColour(const QColor &colour);
    // The border colour of the fill: the drawing colour of the last finished pen stroke, line,
    // rectangle or circle.
    QColor lastColour() const { return m_lastColour; }

    // The line-width list position, counted from 0; the pen width is position + 1.
    int widthPosition() const { return m_widthPosition; }
    void setWidthPosition(int position);

    bool eraserVisible() const { return m_eraserVisible; }
    QRectF eraserSquare() const { return m_eraserSquare; }
    // Edges 1–4 of the selection rectangle; all (0, 0) until the first selection drag.
    const std::array<QLineF, 4> &selectionEdges() const { return m_edges; }
    bool rubberVisible() const { return m_rubberVisible; }
    QLineF rubberLine() const { return m_rubber; }
    QColor rubberColour() const { return m_rubberColour; }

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
    void pressTool(QPointF at, Qt::MouseButton button);
    void moveTool(QPointF at, bool held);
    void releaseTool(QPointF at);
    void pressStamp();
    bool overStamp(QPointF at) const;
    // The stamp leaves the canvas and is emptied.
    void dropStamp();

    // One file per group of tools holds these steps.
    void penPress(QPointF at);
    void penMove(QPointF at, bool held);
    void penRelease();
    void eraserPress(QPointF at);
    void eraserMove(QPointF at, bool held);
    void eraserRelease();
    // Restarts the spray's timer with the burst centred at `at`.
    void aimSpray(QPointF at);
    void sprayPress(QPointF at);
    void sprayMove(QPointF at, bool held);
    void sprayRelease();
    void fillPress(QPointF at);
    void pickerPress(QPointF at, Qt::MouseButton button);
    void xorShapePress(QPointF at);
    void xorShapeMove(QPointF at, bool held);
    void xorShapeRelease();
    // Circle and rounded rectangle are drawn afresh over the canvas as it was at the press.
    void redrawnShapePress(QPointF at);
    void circlePress(QPointF at);
    void circleMove(QPointF at, bool held);
    void circleRelease(QPointF at);
    void redrawCircle(QPointF at);
    void roundRectPress(QPointF at);
    void roundRectMove(QPointF at, bool held);
    void polygonPress(QPointF at);
    void polygonMove(QPointF at);
    void selectionPress(QPointF at);
    void selectionMove(QPointF at, bool held);
    void selectionRelease(QPointF at);
    void placeEdges(QPointF corner);
    void movePress(QPointF at);
    void moveMove(QPointF at, bool held);
    void moveRelease();

    Surface &m_canvas;
    UndoHistory &m_history;
    Tool m_tool = Tool::None;

    QColor m_primary = Qt::black;
    QColor m_secondary = Qt::white;
    QColor m_lastColour = Qt::black;
    int m_widthPosition = 0;

    // Drag flags of the tools; the rounded rectangle's is never cleared once set.
    struct Drags
    {
        bool pen = false, eraser = false, line = false, rectangle = false, circle = false,
             roundRect = false, spray = false, selection = false, move = false;
    } m_drag;

    QPointF m_start, m_end;
    QImage m_shapeBase; // the canvas when a circle or rounded rectangle began

    bool m_eraserVisible = false;
    QRectF m_eraserSquare;

    QTimer m_sprayTimer;
    QRandomGenerator m_random { QRandomGenerator::securelySeeded() };
    QPointF m_sprayCentre;

    bool m_polyFirst = true;
    QPoint m_polyFirstVertex, m_polyLastVertex;
    bool m_rubberVisible = false;
    QLineF m_rubber;
    QColor m_rubberColour;

    QPointF m_sel1, m_sel2;
    bool m_selected = false;
    std::array<QLineF, 4> m_edges {};
    QImage m_clipboard;

    QImage m_stamp;
    QPoint m_stampAt;
    bool m_stampVisible = false;
    bool m_placing = false;
    QPointF m_stampPointer; // depx, and depy already rounded
};
