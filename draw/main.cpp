#include "cli/command_line_info.h"
#include "files/file_size_signal.h"
#include "widgets/chinese_translation.h"
#include "widgets/first_paint_probe.h"
#include "windows/mainframe.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    ignoreFileSizeSignal();
    if (const auto status = answerCommandLineInfo(argc, argv,
            { QStringLiteral("draw"),
                QStringLiteral("用法：draw [图片文件]\n微型画图板：画试题插图；"
                               "给出图片文件（BMP、PNG、JPEG）时打开它。\n\n") }))
        return *status;
    const bool probe = qEnvironmentVariableIsSet("QUELVO_DRAW_FIRST_PAINT");
    QApplication app(argc, argv);
    installChineseTranslation(app);
    QApplication::setApplicationName(QStringLiteral("draw"));
    QGuiApplication::setDesktopFileName(QStringLiteral("cn.quelvo.draw"));
    auto *firstPaint = probe ? new FirstPaintProbe(&app) : nullptr;

    MainFrame window;
    if (firstPaint)
        window.findChild<QWidget *>(QStringLiteral("picture1"))->installEventFilter(firstPaint);
    window.show();
    // The picture the desktop entry hands over (Exec=draw %f); it opens once the window is up,
    // so a report about it comes over the window.
    const QString picture = QApplication::arguments().value(1);
    if (!picture.isEmpty())
        QTimer::singleShot(0, &window, [&window, picture] { window.openPath(picture); });
    return app.exec();
}
