// Start to first paint of draw's main window, beside a bare Qt window with Chinese labels and
// Qt's Chinese catalogue, offscreen and on Xvfb when it is installed:
//     draw offscreen|xvfb first paint ms: P bare ms: B ratio: P/B
// draw, started with QUELVO_DRAW_FIRST_PAINT, reports its first painted canvas and ends.
#include "first_paint.h"

int main(int argc, char **argv)
{
    if (argc == 2 && qstrcmp(argv[1], firstpaint::kBareWindow) == 0)
        return firstpaint::bareWindow(argc, argv);
    QCoreApplication app(argc, argv);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUELVO_DRAW_FIRST_PAINT"), QStringLiteral("1"));
    return firstpaint::compare("draw", QStringLiteral(QUELVO_DRAW_PATH), {}, environment);
}
