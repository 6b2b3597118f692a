#pragma once

#include "surface.h"
#include "tools/tool_button.h"
#include "tools/tool_context.h"
#include "undo_history.h"

#include <QList>
#include <QObject>

#include <memory>
#include <vector>

class CanvasTool;
class QPainter;
class SelectionTool;
class SprayTool;
class StampTool;

// The canvas's tools: the table of tools (one class each, in tools/, each with its own button
// data), the colours and line width they share, and the undo step each press begins. It takes
// the canvas's mouse events in canvas pixels and hands them to the current tool, and is the
// tools' context. It needs no window, so tests drive it directly.
//
// Every press on the canvas begins an undo step and then runs the tool; a press on the armed
// component stamp prints the stamp instead. Things that need a window (the text and waveform
// windows, moving the canvas widget, the pointer, repainting) are asked for by signals.
class ToolMachine : public QObject, private ToolContext
{
    Q_OBJECT
public:
    // The machine makes the canvas keep what it overwrites in the history.
    ToolMachine(Surface &canvas, UndoHistory &history, QObject *parent = nullptr);
    ~ToolMachine() override;

    Tool tool() const { return m_tool; }
    Surface &canvas() override { return m_canvas; }

    // One button of the tool box.
    struct ToolBoxButton
    {
        Tool tool;
        ToolButton button;
    };
    // The fourteen tool-box buttons, in button order.
    QList<ToolBoxButton> toolBox() const;
    // The object of a tool, for reading its state; null for Tool::None.
    const CanvasTool *toolFor(Tool tool) const;

    // A tool-box button: the tool, its status text, the arrow pointer (the eraser keeps the
    // pointer); the pen also goes back to the first line width.
    void chooseTool(Tool tool);
    // The canvas-move menu item: the move with the four-headed pointer; the status stays.
    void chooseMove();
    // The component button: the stamp, shown (still empty) on the canvas.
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

    // What the tools show over the drawing (stamp, eraser square, selection edges, polygon
    // rubber line), in canvas pixels.
    void paintOverlays(QPainter &painter) const;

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

    QColor primaryColour() const { return m_primary; }
    QColor secondaryColour() const { return m_secondary; }
    void setPrimaryColour(const QColor &colour) override;
    void setSecondaryColour(const QColor &colour) override;
    QColor lastColour() const override { return m_lastColour; }
    void setLastColour(const QColor &colour) override { m_lastColour = colour; }

    int widthPosition() const override { return m_widthPosition; }
    void setWidthPosition(int position);

    // "当前鼠标位置 X=12，Y=7": the pointer read-out of the status bar.
    static QString positionText(QPointF at);

signals:
    void statusTextChanged(const QString &text);
    void positionTextChanged(const QString &text);
    void cursorChanged(Qt::CursorShape shape);
    void coloursChanged();
    void widthPositionChanged(int position);
    // What the tools paint over the drawing changed.
    void overlaysChanged();
    // A text-tool press: the current point is set; the text window should show.
    void textRequested();
    // A waveform-tool press at this point; the window asks and shows the waveform window.
    void waveformRequested(QPointF at);
    // A canvas-move drag: move the canvas widget by this much.
    void canvasMoveRequested(QPointF delta);

private:
    void requestRepaint() override { emit overlaysChanged(); }
    void setCursor(Qt::CursorShape shape) override { emit cursorChanged(shape); }
    void openTextWindow() override { emit textRequested(); }
    void openWaveformWindow(QPointF at) override { emit waveformRequested(at); }
    void moveCanvas(QPointF delta) override { emit canvasMoveRequested(delta); }

    // Makes a tool, keeps it in the table and hands back its own type.
    template <typename T, typename... Arguments> T *add(Tool tool, Arguments &&...arguments);
    // The current tool; none before any choice.
    CanvasTool *current() const;

    Surface &m_canvas;
    UndoHistory &m_history;
    Tool m_tool = Tool::None;

    QColor m_primary = Qt::black;
    QColor m_secondary = Qt::white;
    QColor m_lastColour = Qt::black;
    int m_widthPosition = 0;

    struct Entry
    {
        Tool tool;
        std::unique_ptr<CanvasTool> handler;
    };
    // In tool-box order, the stamp first: the overlays are painted in this order, so the
    // stamp lies under the others.
    std::vector<Entry> m_tools;
    // The tools the machine's own commands reach.
    SprayTool *m_spray = nullptr;
    SelectionTool *m_selection = nullptr;
    StampTool *m_stamp = nullptr;
};
