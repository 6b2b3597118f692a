#pragma once
#include <QString>
#include <QStringList>

// The folders of the programs, lowest first, and what each may include besides itself (the table
// is in include_layers.cpp). A lower folder never includes a higher one, so each folder builds and
// tests without the ones above:
//   common/interaction, common/files   below everything
//   common/widgets                     below the windows folders (and the program roots) only
//   tikedit   data ← duplicates, signin ← authoring, banks, sync ← editing, importing
//             ← exporting ← windows ← main.cpp (editing and importing build on authoring, as
//             their libraries link it; duplicates needs data only, sync leaves it out)
//   draw      canvas ← figures ← windows ← main.cpp; draw never includes Tikedit
//   website   Tikedit's data and signin only
// A subfolder belongs to its folder (draw/canvas/tools is canvas); a folder right below a
// program's root has to be placed.

// Every include in the C++ sources and Designer forms under root/{common,tikedit,draw,website}
// that breaks the layering, as "file:line: includes target (folder may include: …)"; a file in
// a folder the layering does not place is reported too. An include is looked up as the
// compiler would (the including file's folder, its program's include roots) and then in the
// other programs' roots, since a name that is not found in its own program's roots can only
// have come from another one; names found nowhere (Qt, the system, generated files) are left
// alone.
QStringList layeringViolations(const QString &root);
