#include "wimage_dialog.h"

#include "canvas/surface.h"
#include "canvas/twips.h"
#include "figures/wave_numbers.h"
#include "figures/wave_resize.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

WimageDialog::WimageDialog(Surface &preview, QWidget *parent)
    : QWidget(parent, Qt::Dialog)
    , m_preview(preview)
{
    setObjectName(QStringLiteral("wimage"));
    setWindowTitle(QStringLiteral("波形大小"));

    auto *layout = new QGridLayout(this);
    auto *heightLabel = new QLabel(QStringLiteral("高度（像素）："), this);
    heightLabel->setObjectName(QStringLiteral("Label1"));
    m_height = new QLineEdit(this);
    m_height->setObjectName(QStringLiteral("Text1"));
    auto *widthLabel = new QLabel(QStringLiteral("宽度（像素）："), this);
    widthLabel->setObjectName(QStringLiteral("Label2"));
    m_width = new QLineEdit(this);
    m_width->setObjectName(QStringLiteral("Text2"));
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("Command2"));

    layout->addWidget(heightLabel, 0, 0);
    layout->addWidget(m_height, 0, 1);
    layout->addWidget(widthLabel, 1, 0);
    layout->addWidget(m_width, 1, 1);
    layout->addWidget(ok, 2, 0);
    layout->addWidget(cancel, 2, 1);

    connect(ok, &QPushButton::clicked, this, &WimageDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
}

void WimageDialog::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        move(twipsToPixels(4000, 4000, logicalDpiX()));
        m_height->setText(shortestDecimal(m_preview.height()));
        m_width->setText(shortestDecimal(m_preview.width()));
    }
    QWidget::showEvent(event);
}

void WimageDialog::accept()
{
    const std::optional<QSize> size = waveSize(m_height->text(), m_width->text());
    if (!size) {
        // Nothing changes; the box that is wrong gets the focus with its text selected.
        QLineEdit *wrong = waveSize(m_height->text(), QStringLiteral("1")) ? m_width : m_height;
        wrong->setFocus();
        wrong->selectAll();
        return;
    }
    if (!stretchPreview(m_preview, *size)) {
        // No memory for that size: the preview stays and the dialog waits for a smaller one.
        m_width->setFocus();
        m_width->selectAll();
        return;
    }
    close();
}
