#pragma once

#include <QWidget>

class QLineEdit;
class Surface;

// The size dialog `wimage` "波形大小" of the waveform window: stretches the preview's drawing
// to a new height and width, into which later previews then draw. Not modal; every show loads
// the preview's present size into its boxes. A size it cannot use changes nothing and keeps
// the dialog open.
class WimageDialog : public QWidget
{
    Q_OBJECT
public:
    WimageDialog(Surface &preview, QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void accept();

    Surface &m_preview;
    QLineEdit *m_height = nullptr;
    QLineEdit *m_width = nullptr;
};
