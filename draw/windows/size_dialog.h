#pragma once

#include "canvas/size_entry.h"

#include <QWidget>

class QLineEdit;

// The canvas-size dialog `proterty` and the image-size dialog `imagexy`: height and width
// boxes filled with the canvas's size, "确定" and "取消". Not modal; closing unloads it.
// "确定" with a box that holds no usable number leaves the dialog open and marks the box.
class SizeDialog : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { Canvas, Image };

    SizeDialog(Kind kind, QSize canvasSize, QWidget *parent);

signals:
    void entered(const SizeEntry &size);

private:
    void accept();

    QLineEdit *m_height = nullptr;
    QLineEdit *m_width = nullptr;
};
