#include "size_dialog.h"

#include "canvas/twips.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

SizeDialog::SizeDialog(Kind kind, QSize canvasSize, QWidget *parent)
    : QWidget(parent, Qt::Dialog)
{
    const bool canvas = kind == Kind::Canvas;
    setObjectName(canvas ? QStringLiteral("proterty") : QStringLiteral("imagexy"));
    setWindowTitle(canvas ? QStringLiteral("调整画布大小") : QStringLiteral("调整图片大小"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *grid = new QGridLayout;
    auto *heightLabel = new QLabel(QStringLiteral("高度（像素）："));
    heightLabel->setObjectName(QStringLiteral("Label1"));
    auto *widthLabel = new QLabel(QStringLiteral("宽度（像素）："));
    widthLabel->setObjectName(QStringLiteral("Label2"));
    m_height = new QLineEdit(QString::number(canvasSize.height()));
    m_height->setObjectName(QStringLiteral("Text1"));
    m_width = new QLineEdit(QString::number(canvasSize.width()));
    m_width->setObjectName(QStringLiteral("Text2"));
    heightLabel->setBuddy(m_height);
    widthLabel->setBuddy(m_width);
    grid->addWidget(heightLabel, 0, 0);
    grid->addWidget(m_height, 0, 1);
    grid->addWidget(widthLabel, 1, 0);
    grid->addWidget(m_width, 1, 1);

    auto *ok = new QPushButton(QStringLiteral("确定"));
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消"));
    cancel->setObjectName(QStringLiteral("Command2"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &SizeDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_height, &QLineEdit::returnPressed, this, &SizeDialog::accept);
    connect(m_width, &QLineEdit::returnPressed, this, &SizeDialog::accept);

    const int place = canvas ? 3000 : 4000;
    move(twipsToPixels(place, place, logicalDpiX()));
}

void SizeDialog::accept()
{
    const auto entry = parseSizeEntry(m_width->text(), m_height->text());
    if (!entry) {
        // Nothing changes; the box that is wrong gets the focus with its text selected.
        QLineEdit *wrong
            = parseSizeEntry(QStringLiteral("1"), m_height->text()) ? m_width : m_height;
        wrong->setFocus();
        wrong->selectAll();
        return;
    }
    emit entered(*entry);
    close();
}
