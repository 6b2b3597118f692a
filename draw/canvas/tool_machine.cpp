#include "tool_machine.h"

#include "tools/circle_tool.h"
#include "tools/eraser_tool.h"
#include "tools/fill_tool.h"
#include "tools/move_tool.h"
#include "tools/pen_tool.h"
#include "tools/picker_tool.h"
#include "tools/polygon_tool.h"
#include "tools/round_rect_tool.h"
#include "tools/selection_tool.h"
#include "tools/spray_tool.h"
#include "tools/stamp_tool.h"
#include "tools/text_tool.h"
#include "tools/waveform_tool.h"
#include "tools/xor_shape_tool.h"

#include <QLocale>

namespace {

// Makes a tool, keeps it in the table and hands back its own type.
template <typename T, typename... Arguments>
T *add(std::map<Tool, std::unique_ptr<CanvasTool>> &tools, Tool code, Arguments &&...arguments)
{
    auto tool = std::make_unique<T>(std::forward<Arguments>(arguments)...);
    T *kept = tool.get();
    tools[code] = std::move(tool);
    return kept;
}

} // namespace

ToolMachine::ToolMachine(Surface &canvas, UndoHistory &history, QObject *parent)
    : QObject(parent)
    , m_canvas(canvas)
    , m_history(history)
{
    m_canvas.setUndoHistory(&m_history);
    add<PenTool>(m_tools, Tool::Pen, *this);
    m_eraser = add<EraserTool>(m_tools, Tool::Eraser, *this);
    add<FillTool>(m_tools, Tool::Fill, *this);
    add<XorShapeTool>(m_tools, Tool::Line, *this, Surface::LineForm::Segment);
    add<XorShapeTool>(m_tools, Tool::Rectangle, *this, Surface::LineForm::Box);
    add<CircleTool>(m_tools, Tool::Circle, *this);
    add<TextTool>(m_tools, Tool::Text, *this);
    add<WaveformTool>(m_tools, Tool::Waveform, *this);
    add<MoveTool>(m_tools, Tool::Move, *this);
    m_spray = add<SprayTool>(m_tools, Tool::Spray, m_canvas);
    add<RoundRectTool>(m_tools, Tool::RoundRect, *this);
    add<PickerTool>(m_tools, Tool::Picker, *this);
    m_polygon = add<PolygonTool>(m_tools, Tool::Polygon, *this);
    m_stamp = add<StampTool>(m_tools, Tool::Stamp, *this);
    m_selection = add<SelectionTool>(m_tools, Tool::Selection, *this);
}

ToolMachine::~ToolMachine()
{
    m_canvas.setUndoHistory(nullptr);
}

CanvasTool *ToolMachine::current() const
{
    const auto found = m_tools.find(m_tool);
    return found == m_tools.end() ? nullptr : found->second.get();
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
    if (m_stamp->visible())
        m_stamp->cancel();
}

void ToolMachine::chooseMove()
{
    m_tool = Tool::Move;
    emit cursorChanged(Qt::SizeAllCursor);
}

void ToolMachine::chooseStamp()
{
    m_tool = Tool::Stamp;
    m_stamp->show();
    emit statusTextChanged(toolStatusText(Tool::Stamp));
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
    m_canvas.undo();
}

void ToolMachine::press(QPointF at, Qt::MouseButton button)
{
    m_history.beginStep(m_canvas.size());
    if (m_stamp->contains(at)) {
        if (m_tool == Tool::Stamp)
            m_stamp->print();
        return;
    }
    if (button == Qt::RightButton)
        m_canvas.setDrawColour(m_secondary);
    else if (button == Qt::LeftButton)
        m_canvas.setDrawColour(m_primary);
    if (CanvasTool *tool = current())
        tool->press(at, button);
}

void ToolMachine::move(QPointF at, Qt::MouseButtons buttons)
{
    // Without a held button the pointer over the stamp moves the stamp's box, not the canvas.
    if (buttons == Qt::NoButton && m_stamp->contains(at))
        return;
    if (CanvasTool *tool = current())
        tool->move(at, buttons != Qt::NoButton);
    emit positionTextChanged(positionText(at));
}

void ToolMachine::release(QPointF at, Qt::MouseButton)
{
    if (CanvasTool *tool = current())
        tool->release(at);
}

void ToolMachine::doubleClick(QPointF at)
{
    if (CanvasTool *tool = current())
        tool->doubleClick(at);
}

void ToolMachine::sprayTick()
{
    m_spray->tick();
}

bool ToolMachine::spraying() const
{
    return m_spray->spraying();
}

void ToolMachine::setRandomSeed(quint32 seed)
{
    m_spray->setRandomSeed(seed);
}

void ToolMachine::cut()
{
    m_selection->cut();
}

void ToolMachine::copy()
{
    m_selection->copy();
}

void ToolMachine::paste()
{
    m_selection->paste();
}

const QImage &ToolMachine::clipboard() const
{
    return m_selection->clipboard();
}

QRect ToolMachine::selectionRegion() const
{
    return m_selection->region();
}

const std::array<QLineF, 4> &ToolMachine::selectionEdges() const
{
    return m_selection->edges();
}

void ToolMachine::armStamp(const QImage &preview)
{
    m_stamp->arm(preview);
}

bool ToolMachine::placing() const
{
    return m_stamp->placing();
}

bool ToolMachine::stampVisible() const
{
    return m_stamp->visible();
}

QRect ToolMachine::stampRect() const
{
    return m_stamp->rect();
}

const QImage &ToolMachine::stamp() const
{
    return m_stamp->stamp();
}

bool ToolMachine::eraserVisible() const
{
    return m_eraser->squareVisible();
}

QRectF ToolMachine::eraserSquare() const
{
    return m_eraser->square();
}

bool ToolMachine::rubberVisible() const
{
    return m_polygon->rubberVisible();
}

QLineF ToolMachine::rubberLine() const
{
    return m_polygon->rubberLine();
}

QColor ToolMachine::rubberColour() const
{
    return m_polygon->rubberColour();
}
