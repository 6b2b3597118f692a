#pragma once

#include "figures/waveform.h"

#include <QWidget>
#include <memory>

namespace Ui {
class WaveWindow;
}

class Interaction;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class Surface;
class WaveView;
class WimageDialog;

// The waveform window `wave` "波形编辑": draws a sine, square or triangle wave into its preview
// `Picture1` and pastes the preview onto the canvas 100 pixels above the canvas's current point.
//
// Closing the window (by "插入波形", "退出" or its close box) unloads it: the next show starts
// with the load defaults again, so the main window only has to show() it.
class WaveWindow : public QWidget
{
    Q_OBJECT
public:
    WaveWindow(Surface &canvas, QWidget *parent);
    ~WaveWindow() override;

    // The help message and the size dialog's complaint go through this; Qt's dialogs until set.
    void setInteraction(Interaction &interaction);

    // The preview and output picture.
    Surface &preview() { return *m_preview; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void previewWave();
    void insertWave();
    void showSizeDialog();
    void showHelp();
    void chooseWaveform(int periodUpperBound);
    Waveform selectedWaveform() const;

    std::unique_ptr<Ui::WaveWindow> m_ui;
    Surface &m_canvas;
    std::unique_ptr<Interaction> m_qtInteraction;
    Interaction *m_interaction;
    std::unique_ptr<Surface> m_preview;
    WaveView *m_view = nullptr;
    WimageDialog *m_sizeDialog = nullptr;

    QRadioButton *m_sine = nullptr;
    QRadioButton *m_square = nullptr;
    QRadioButton *m_triangle = nullptr;
    QLineEdit *m_amplitude = nullptr;
    QLineEdit *m_frequency = nullptr;
    QLineEdit *m_duty = nullptr;
    QLineEdit *m_periods = nullptr;
    QSlider *m_periodSlider = nullptr;
    QPushButton *m_insert = nullptr;
    QLabel *m_decorationLabel = nullptr;
    QLabel *m_pointer = nullptr;
};
