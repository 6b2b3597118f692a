#include "image_commands.h"

#include "surface.h"

// The mirrored picture becomes the background picture itself, so nothing of the unflipped one
// can come back; no file is needed to turn the drawing into a picture.
void flipLeftRight(Surface &canvas)
{
    canvas.setPicture(canvas.image().mirrored(true, false));
}

void flipTopBottom(Surface &canvas)
{
    canvas.setPicture(canvas.image().mirrored(false, true));
}

void scaleImage(Surface &canvas, double width, double height)
{
    Surface scratch(canvas.size());
    scratch.setPicture(canvas.image());
    scratch.line(QPointF(0, 0), QPointF(scratch.width(), scratch.height()), Qt::white,
        Surface::LineForm::FilledBox);
    scratch.stretchCopy(canvas.image(), QRect(0, 0, canvas.width(), canvas.height()),
        QRect(0, 0, roundHalfEven(width), roundHalfEven(height)));
    canvas.removePicture();
    canvas.setPicture(scratch.image());
}
