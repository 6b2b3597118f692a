#pragma once

#include <QImage>

// What the component window's preview shows: the chosen list position, the orientation option
// last selected, and the preview image (a white box with the symbol drawn from its top-left
// corner, mirrored in memory). It starts with the resistor and no option.
class StampPreview
{
public:
    enum class Option { None, MirrorLeftRight, MirrorTopBottom, Upright, Restore };

    StampPreview() { reset(); }

    // The state every opening of the window starts with.
    void reset();

    // A list click. After a mirror the new entry is shown unmirrored, after "90度" upright,
    // otherwise lying.
    void chooseComponent(int position);

    // An option acts when it becomes selected: the mirrors turn the whole preview box over,
    // "90度" and "还原" show the chosen entry's vertical and horizontal bitmap. Selecting
    // the option that is already selected does nothing.
    void selectOption(Option option);

    int position() const { return m_position; }
    Option option() const { return m_option; }
    const QImage &image() const { return m_image; }

private:
    void show(bool vertical);

    int m_position = 0;
    Option m_option = Option::None;
    QImage m_image;
};
