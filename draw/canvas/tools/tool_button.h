#pragma once

#include <QString>

// The canvas's tools, as the tool box, the menu and the component button choose them.
enum class Tool {
    None,
    Pen,
    Eraser,
    Fill,
    Line,
    Rectangle,
    Circle,
    Text,
    Waveform,
    Zoom,
    Selection,
    Spray,
    RoundRect,
    Picker,
    Polygon,
    // Chosen from the menu, with no tool-box button.
    Move,
    // Chosen by the component button, with no tool-box button.
    Stamp,
};

// What a tool shows of itself: the tool-box button's tooltip and picture (the name of a
// picture in draw's toolbar art) and the status-bar text once chosen. A tool without a
// picture has no tool-box button.
struct ToolButton
{
    QString toolTip;
    QString statusText;
    QString picture;

    bool inToolBox() const { return !picture.isEmpty(); }
};
