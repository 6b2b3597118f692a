// Start to first paint of Tikedit's login window (a fresh program folder, as on first use),
// beside a bare Qt window with Chinese labels and Qt's Chinese catalogue, offscreen and on Xvfb
// when it is installed:
//     tikedit offscreen|xvfb first paint ms: P bare ms: B ratio: P/B
// Tikedit, started with QUELVO_TIKEDIT_FIRST_PAINT, reports its first paint and ends.
#include "../draw/first_paint.h"

#include <QTemporaryDir>

int main(int argc, char **argv)
{
    if (argc == 2 && qstrcmp(argv[1], firstpaint::kBareWindow) == 0)
        return firstpaint::bareWindow(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUELVO_TIKEDIT_FIRST_PAINT"), QStringLiteral("1"));
    return firstpaint::compare("tikedit", QStringLiteral(QUELVO_TIKEDIT_PATH),
        { QStringLiteral("--home"), home.path() }, environment);
}
