#pragma once

#include <QColor>
#include <QWidget>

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
