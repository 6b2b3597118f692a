#include "windows/work_row.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>

WorkRow makeWorkRow(QWidget *window, const QString &commandText, const QString &commandName)
{
    WorkRow row;
    row.bar = new QProgressBar(window);
    row.bar->setObjectName(QStringLiteral("progressBar"));
    row.bar->setValue(0);
    row.command = new QPushButton(commandText, window);
    row.command->setObjectName(commandName);
    row.cancel = new QPushButton(QStringLiteral("取消"), window);
    row.cancel->setObjectName(QStringLiteral("cancelButton"));
    row.cancel->setEnabled(false);
    row.close = new QPushButton(QStringLiteral("关闭"), window);
    row.close->setObjectName(QStringLiteral("closeButton"));
    row.layout = new QHBoxLayout;
    row.layout->addWidget(row.bar, 1);
    row.layout->addWidget(row.command);
    row.layout->addWidget(row.cancel);
    row.layout->addWidget(row.close);
    return row;
}
