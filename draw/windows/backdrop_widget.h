#pragma once

#include <QImage>
#include <QWidget>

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
