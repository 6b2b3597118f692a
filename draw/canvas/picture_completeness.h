#pragma once

class QIODevice;

// Whether a JPEG or GIF file stops before its picture does. Their decoders show a cut-off file
// with the missing part grey or black and only log a warning, so the file's own structure is
// read instead: a JPEG's end marker after its first scan, a GIF's first image up to the end of
// its data. Other formats, and files that are not JPEG or GIF at all, count as complete.
// The device is read from its start, which must be its position, and left there.
bool endsBeforeThePicture(QIODevice &file);
