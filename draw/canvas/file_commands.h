#pragma once

#include "interaction/interaction.h"
#include "surface.h"
#include "undo_history.h"

#include <optional>

// New, open and save of the canvas, with their prompts and dialogs through Interaction.
// A cancelled dialog ends a command silently; a picture that cannot be written is reported.

// The filter of the open and save dialogs in draw's own form (file_filter.h); its first entry
// is preselected.
QString pictureFileFilter();

// Writes the image as a Windows bitmap, whatever the file name's extension, replacing an
// existing file only once the whole bitmap is written. Returns the reason on failure (the old
// file is then as it was).
std::optional<QString> writeBitmap(const QImage &image, const QString &path);

// Runs the save dialog and writes the canvas's image. False when cancelled or not written.
bool savePicture(const Surface &canvas, Interaction &interaction);

// Runs the open dialog: the chosen file, or nothing when cancelled.
std::optional<QString> askPictureToOpen(Interaction &interaction);

// Makes the picture at path the canvas's background picture, the canvas taking the picture's
// size. False when the file cannot be read (which is reported with the file's name and the
// reason); the canvas is then as it was.
bool openPicture(Surface &canvas, Interaction &interaction, const QString &path);

enum class NewVersion {
    Menu, // leaves the undo history alone
    Toolbar // empties the undo history after the prompt's Yes or No
};
enum class NewOutcome { Nothing, Saved, Cleared };

// The save prompt, then on Yes a save (the canvas keeps its drawing), on No a white canvas of
// 756 × 388. The window applies the side-panel rule after Cleared.
NewOutcome newPicture(
    Surface &canvas, UndoHistory &history, Interaction &interaction, NewVersion version);

// The canvas size at start and after a new picture.
constexpr QSize kStartCanvasSize { 756, 388 };
