#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

class Interaction;

// A picture slot as the question windows read it: the flag "图片" and the path box.
struct PictureChoice
{
    bool flagged = false;
    QString path;
};

struct FlaggedPictures
{
    // In the order of kPictureSlots; null where no picture is flagged or its file cannot be read.
    std::array<QByteArray, 8> bytes;
    QStringList missing; // "题目图片：path" for each flagged file that could not be read
};

// Reads the file of every flagged slot that names one. A picture file other than a JPEG (a BMP,
// a PNG) is converted to the JPEG a capture would write; JPEG files and files that are no
// picture are kept byte for byte. An empty file is an empty value, not "no picture".
FlaggedPictures readFlaggedPictures(const std::array<PictureChoice, 8> &pictures);

// When flagged files are missing, lists them and asks whether to go on without them; choices
// ends the question, saying what Yes and No do. True when nothing is missing or on Yes.
bool goOnWithoutMissingPictures(
    const FlaggedPictures &pictures, const QString &choices, Interaction &interaction);
