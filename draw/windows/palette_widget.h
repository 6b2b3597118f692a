#pragma once

#include <QImage>
#include <QWidget>

// The palette `Picture2`: 28 colour cells; a press picks the colour of the pressed pixel.
class PaletteWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PaletteWidget(QWidget *parent);

signals:
    void picked(const QColor &colour, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QImage m_image;
};
