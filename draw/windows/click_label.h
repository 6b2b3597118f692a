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

// A widget that shows a picture from its top-left corner behind its children.
class BackdropWidget : public QWidget
{
public:
    using QWidget::QWidget;
    void setPicture(const QImage &picture)
    {
        m_picture = picture;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QImage m_picture;
};
