#pragma once
// The files and folders named on vexo-sim's command line, checked before the app starts
// so that a wrong name stops the run at once with a message naming it. The settings and
// device files are read and checked member by member when the host is configured, also
// before the app starts.

#include <string>

#include "host/desktop/SimOptions.h"

namespace desktop {

// The script and layout files must be readable files; the resource folder must exist;
// the writable and screenshot folders must be folders or be creatable; the host log's
// folder must exist.
bool checkSimFiles(const SimOptions& options, std::string& error);

}  // namespace desktop
