#pragma once

#include <QString>

// The current tool's number. The selection button has 101, not 10: 10 is the canvas move
// chosen from the menu.
namespace Tool {
constexpr int None = 0;
constexpr int Pen = 1;
constexpr int Eraser = 2;
constexpr int Fill = 3;
constexpr int Line = 4;
constexpr int Rectangle = 5;
constexpr int Circle = 6;
constexpr int Text = 7;
constexpr int Waveform = 8;
constexpr int Zoom = 9;
constexpr int Move = 10;
constexpr int Spray = 11;
constexpr int RoundRect = 12;
constexpr int Picker = 13;
constexpr int Polygon = 14;
constexpr int Stamp = 15;
constexpr int Selection = 101;
} // namespace Tool

// One button of the tool box, in button order.
struct ToolButton
{
    int code;
    QString toolTip;
    QString statusText;
};

// The fourteen tool-box buttons.
const QList<ToolButton> &toolButtons();
// The status-bar text of a tool code; empty for codes that have none.
QString toolStatusText(int code);
