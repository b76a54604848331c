#pragma once
// The divide and join dialogs' line that says which metadata the write will update, in the
// window's language ("Timecode and markers are updated in each part"). UI thread.
#include <QString>

class QDialog;

#include "write/FixupPreview.h"

enum class UpdatedIn { EachPart, JoinedFile };

// The line for `preview`; empty when nothing will be updated.
QString MetadataLine(const FixupPreview& preview, UpdatedIn where);

// Items of the divide and join dialogs: the line, and the check box "keep metadata as it is".
constexpr int kMetadataLineId = 1037;
constexpr int kKeepMetadataId = 1038;

// Shows the line for `preview` in `dialog` and leaves the check box off; the box is enabled only
// when something would be updated.
void ShowMetadataChoice(QDialog& dialog, const FixupPreview& preview, UpdatedIn where);
// Whether the user wants the metadata updated: the box is not checked.
bool MetadataFixChosen(QDialog& dialog);
