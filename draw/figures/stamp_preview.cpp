#include "stamp_preview.h"

#include "component_symbols.h"

void StampPreview::reset()
{
    m_position = 0;
    m_option = Option::None;
    show(false);
}

void StampPreview::show(bool vertical)
{
    m_image = inStampBox(componentBitmap(m_position, vertical));
}

void StampPreview::chooseComponent(int position)
{
    if (position < 0 || position >= components().size())
        return;
    m_position = position;
    show(m_option == Option::Upright);
}

void StampPreview::selectOption(Option option)
{
    if (option == m_option)
        return;
    m_option = option;
    switch (option) {
    case Option::None:
        break;
    case Option::MirrorLeftRight:
        m_image = m_image.mirrored(true, false);
        break;
    case Option::MirrorTopBottom:
        m_image = m_image.mirrored(false, true);
        break;
    case Option::Upright:
        show(true);
        break;
    case Option::Restore:
        show(false);
        break;
    }
}
