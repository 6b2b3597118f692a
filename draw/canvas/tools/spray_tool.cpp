#include "spray_tool.h"

#include "canvas/surface.h"

namespace {

// The spray's timer asks for 1 ms; the system it was made for ticks about every 16 ms, which
// gives the spray its density, so that rate is used here.
constexpr int kSprayInterval = 16;
// Each burst scatters 7 × 7 dots up to this many pixels per step from the centre.
constexpr double kSprayReach = 5;

} // namespace

SprayTool::SprayTool(ToolContext &context)
    : CanvasTool(
        context, { QStringLiteral("喷枪"), QStringLiteral("喷枪"), QStringLiteral("spray") })
{
    m_timer.setObjectName(QStringLiteral("sprayTimer"));
    m_timer.setInterval(kSprayInterval);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { tick(); });
}

void SprayTool::aim(QPointF at)
{
    m_timer.start();
    m_centre = QPointF(at.x(), roundHalfEven(at.y()));
}

void SprayTool::press(QPointF at, Qt::MouseButton)
{
    m_spraying = true;
    aim(at);
}

void SprayTool::move(QPointF at, bool held)
{
    if (held && m_spraying)
        aim(at);
}

void SprayTool::release(QPointF)
{
    m_timer.stop();
    m_spraying = false;
}

void SprayTool::tick()
{
    Surface &canvas = context().canvas();
    canvas.setPenWidth(1);
    for (int i = -3; i <= 3; ++i) {
        for (int j = -3; j <= 3; ++j) {
            const double r1 = m_random.generateDouble();
            const double r2 = m_random.generateDouble();
            canvas.setPixel(
                QPointF(m_centre.x() + i * r1 * kSprayReach, m_centre.y() + j * r2 * kSprayReach));
        }
    }
}
