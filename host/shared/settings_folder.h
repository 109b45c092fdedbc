// Whether the suite's settings can be kept, and the host's word that they
// cannot. The host says it once at start, naming its data folder; after that
// no save of the host or of a module shows a box of its own for a folder that
// still cannot be written. The word is kept on the application object, so
// every library of the process reads the host's (each carries its own copy of
// this code, and a static would be one per library).
#pragma once

#include <QString>

namespace qov_settings_folder {

// A small file is written, flushed and removed again, so a read-only folder
// and a full disk both answer no.
bool Writable(const QString& Folder);

// The host at its start: the folder it tells the user cannot be written, or
// an empty text when it can.
void Tell_Not_Kept(const QString& Folder);

// True when the host has said settings will not be kept and Folder still
// cannot be written: a failed save there has been told about already.
bool Loss_Told(const QString& Folder);

} // namespace qov_settings_folder
