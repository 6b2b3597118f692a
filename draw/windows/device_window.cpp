#include "device_window.h"

#include "canvas/stamp_geometry.h"
#include "canvas/twips.h"
#include "figures/component_symbols.h"

#include "ui_device_window.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QShowEvent>
#include <QSignalBlocker>

DeviceWindow::DeviceWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_ui(std::make_unique<Ui::DeviceWindow>())
{
    m_ui->setupUi(this);
    m_list = m_ui->List1;
    m_picture = m_ui->Picture1;
    // The preview box holds the largest symbol.
    m_picture->setFixedSize(kStampSize);
    for (const Component &component : components())
        m_list->addItem(component.text);

    m_options = new QButtonGroup(this);
    using Option = StampPreview::Option;
    m_options->addButton(m_ui->Option1, int(Option::MirrorLeftRight));
    m_options->addButton(m_ui->Option2, int(Option::MirrorTopBottom));
    m_options->addButton(m_ui->Option3, int(Option::Upright));
    m_options->addButton(m_ui->Option4, int(Option::Restore));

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
    connect(m_ui->Command1, &QPushButton::clicked, this, &DeviceWindow::arm);
    connect(m_ui->Command2, &QPushButton::clicked, this, &QWidget::close);

    load();
}

DeviceWindow::~DeviceWindow() = default;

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
