#pragma once

#include "figures/stamp_preview.h"

#include <QImage>
#include <QWidget>

#include <memory>

namespace Ui {
class DeviceWindow;
}

class QButtonGroup;
class QLabel;
class QListWidget;

// The component window `device` "添加元器件": lists the nine circuit symbols, previews the
// chosen one in four orientations, and on "确定" arms the stamp with the preview.
//
// Closing it (by "确定", "取消" or its close box) unloads it: the next show starts again with
// the resistor and no option selected.
class DeviceWindow : public QWidget
{
    Q_OBJECT
public:
    explicit DeviceWindow(QWidget *parent);
    ~DeviceWindow() override;

signals:
    // "确定": the preview becomes the stamp (its white is transparent when stamped).
    void armed(const QImage &preview);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void load();
    void showPreview();
    void arm();

    std::unique_ptr<Ui::DeviceWindow> m_ui;
    StampPreview m_preview;
    QListWidget *m_list = nullptr;
    QLabel *m_picture = nullptr;
    QButtonGroup *m_options = nullptr;
};
