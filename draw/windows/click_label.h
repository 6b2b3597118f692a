#pragma once

#include <QLabel>
#include <QMouseEvent>

// A label that acts on a press, as the zoom panel's captions do.
class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    ClickLabel(const QString &name, const QString &text, QWidget *parent)
        : QLabel(text, parent)
    {
        setObjectName(name);
    }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            emit clicked();
    }
};
