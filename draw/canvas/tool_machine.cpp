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
#include "tools/zoom_tool.h"

#include <QLocale>

template <typename T, typename... Arguments>
T *ToolMachine::add(Tool tool, Arguments &&...arguments)
{
    auto made = std::make_unique<T>(
        static_cast<ToolContext &>(*this), std::forward<Arguments>(arguments)...);
    T *kept = made.get();
    m_tools.push_back({ tool, std::move(made) });
    return kept;
}

ToolMachine::ToolMachine(Surface &canvas, UndoHistory &history, QObject *parent)
    : QObject(parent)
    , m_canvas(canvas)
    , m_history(history)
{
    m_canvas.setUndoHistory(&m_history);
    m_stamp = add<StampTool>(Tool::Stamp);
    add<PenTool>(Tool::Pen);
    add<EraserTool>(Tool::Eraser);
    add<FillTool>(Tool::Fill);
    add<XorShapeTool>(Tool::Line, Surface::LineForm::Segment);
    add<XorShapeTool>(Tool::Rectangle, Surface::LineForm::Box);
    add<CircleTool>(Tool::Circle);
    add<TextTool>(Tool::Text);
    add<WaveformTool>(Tool::Waveform);
    add<ZoomTool>(Tool::Zoom);
    m_selection = add<SelectionTool>(Tool::Selection);
    m_spray = add<SprayTool>(Tool::Spray);
    add<RoundRectTool>(Tool::RoundRect);
    add<PickerTool>(Tool::Picker);
    add<PolygonTool>(Tool::Polygon);
    add<MoveTool>(Tool::Move);
}

ToolMachine::~ToolMachine()
{
    m_canvas.setUndoHistory(nullptr);
}

QList<ToolMachine::ToolBoxButton> ToolMachine::toolBox() const
{
    QList<ToolBoxButton> buttons;
    for (const Entry &entry : m_tools)
        if (entry.handler->button().inToolBox())
            buttons.append({ entry.tool, entry.handler->button() });
    return buttons;
}

const CanvasTool *ToolMachine::toolFor(Tool tool) const
{
    for (const Entry &entry : m_tools)
        if (entry.tool == tool)
            return entry.handler.get();
    return nullptr;
}

CanvasTool *ToolMachine::current() const
{
    for (const Entry &entry : m_tools)
        if (entry.tool == m_tool)
            return entry.handler.get();
    return nullptr;
}

void ToolMachine::paintOverlays(QPainter &painter) const
{
    for (const Entry &entry : m_tools)
        entry.handler->paintOverlay(painter);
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
    const CanvasTool *chosen = toolFor(tool);
    emit statusTextChanged(chosen ? chosen->button().statusText : QString());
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
    emit statusTextChanged(m_stamp->button().statusText);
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

void ToolMachine::armStamp(const QImage &preview)
{
    m_stamp->arm(preview);
}

bool ToolMachine::placing() const
{
    return m_stamp->placing();
}
