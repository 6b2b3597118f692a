#pragma once

#include <QString>

class QHBoxLayout;
class QProgressBar;
class QPushButton;
class QWidget;

// The bottom row of a small window whose one command is long work: the bar, the command,
// 取消 (enabled while the work runs) and 关闭, named progressBar, the given name, cancelButton and
// closeButton for the tests.
struct WorkRow
{
    QHBoxLayout *layout = nullptr;
    QProgressBar *bar = nullptr;
    QPushButton *command = nullptr;
    QPushButton *cancel = nullptr;
    QPushButton *close = nullptr;
};

WorkRow makeWorkRow(QWidget *window, const QString &commandText, const QString &commandName);
