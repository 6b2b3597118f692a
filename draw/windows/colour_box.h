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

// A colour swatch: a box filled with its colour (the primary and secondary swatches, and the
// light blue frame behind them).
class SwatchWidget : public QWidget
{
    Q_OBJECT
public:
    SwatchWidget(const QString &name, QSize size, const QColor &colour, QWidget *parent);
    QColor colour() const { return m_colour; }
    void setColour(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
};
