#pragma once

#include <QImage>
#include <QWidget>

// The zoom view `Picture1_copy2`, shown in the canvas's place while a zoom is looked at. Presses
// on it reach neither the canvas nor the tools.
class ZoomViewWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ZoomViewWidget(QWidget *parent);
    void setImage(const QImage &image);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
};
