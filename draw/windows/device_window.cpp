#include "device_window.h"

#include "canvas/stamp_geometry.h"
#include "canvas/twips.h"
#include "figures/component_symbols.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

DeviceWindow::DeviceWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("device"));
    setWindowTitle(QStringLiteral("添加元器件"));

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setMaximumWidth(150);
    for (const Component &component : components())
        m_list->addItem(component.text);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Picture2"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    m_picture = new QLabel(frame);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setFixedSize(kStampSize);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_picture);

    auto *flip = new QGroupBox(QStringLiteral("元器件翻转"), this);
    flip->setObjectName(QStringLiteral("Frame1"));
    auto *flipLayout = new QVBoxLayout(flip);
    m_options = new QButtonGroup(this);
    using Option = StampPreview::Option;
    const struct
    {
        const char *name;
        QString text;
        Option option;
    } options[] = { { "Option1", QStringLiteral("水平"), Option::MirrorLeftRight },
        { "Option2", QStringLiteral("垂直"), Option::MirrorTopBottom },
        { "Option3", QStringLiteral("90度"), Option::Upright },
        { "Option4", QStringLiteral("还原"), Option::Restore } };
    for (const auto &entry : options) {
        auto *option = new QRadioButton(entry.text, flip);
        option->setObjectName(QString::fromLatin1(entry.name));
        m_options->addButton(option, int(entry.option));
        flipLayout->addWidget(option);
    }

    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("Command2"));

    auto *side = new QVBoxLayout;
    side->addWidget(frame, 0, Qt::AlignHCenter);
    side->addWidget(flip);
    side->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    side->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(side);

    const auto choose = [this](int row) {
        m_preview.chooseComponent(row);
        showPreview();
    };
    connect(m_list, &QListWidget::currentRowChanged, this, choose);
    // A click on the entry already chosen shows it afresh, undoing a mirror.
    connect(m_list, &QListWidget::itemClicked, this,
        [this, choose](QListWidgetItem *item) { choose(m_list->row(item)); });
    connect(m_options, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (!on)
            return;
        m_preview.selectOption(static_cast<StampPreview::Option>(id));
        showPreview();
    });
    connect(ok, &QPushButton::clicked, this, &DeviceWindow::arm);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    load();
}

void DeviceWindow::load()
{
    const QSignalBlocker blockList(m_list), blockOptions(m_options);
    // No option selected: an exclusive group cannot be emptied button by button.
    m_options->setExclusive(false);
    for (QAbstractButton *option : m_options->buttons())
        option->setChecked(false);
    m_options->setExclusive(true);
    m_list->setCurrentRow(0);
    m_preview.reset();
    showPreview();
}

void DeviceWindow::showPreview()
{
    m_picture->setPixmap(QPixmap::fromImage(m_preview.image()));
}

void DeviceWindow::showEvent(QShowEvent *event)
{
    if (!event->spontaneous() && parentWidget())
        move(parentWidget()->frameGeometry().topLeft() + twipsToPixels(3000, 3000, logicalDpiX()));
    QWidget::showEvent(event);
}

void DeviceWindow::closeEvent(QCloseEvent *event)
{
    load();
    QWidget::closeEvent(event);
}

void DeviceWindow::arm()
{
    emit armed(m_preview.image());
    close();
}
