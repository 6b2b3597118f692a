#pragma once

#include <QWidget>

class Interaction;
class QLineEdit;
class Surface;

// The text window `intext` "插入字体": the text box shows the chosen font and colour, and
// "确认插入" prints the text at the canvas's current point with a transparent background.
//
// Not modal. Each show of the hidden window loads it: the text box is emptied and takes the
// canvas's drawing colour and font (so a font chosen once stays for the next text). Showing
// it while it is open only brings it forward.
class IntextWindow : public QWidget
{
    Q_OBJECT
public:
    IntextWindow(Surface &canvas, Interaction &interaction, QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void pickFont();
    void insert();

    Surface &m_canvas;
    Interaction &m_interaction;
    QLineEdit *m_text = nullptr;
};
