#pragma once

#include <string>

namespace Engine {

// Where the game keeps its files: $XDG_DATA_HOME/fireworks-workshop when that is set to an absolute
// path, else ~/.local/share/fireworks-workshop. Empty when no home directory can be found.
std::string DefaultDataDirectory();

// Creates dir and any missing parents (new ones private to the user, 0700); true when dir is a
// directory afterwards. On failure returns false and, if error is given, says which path failed and why.
bool EnsureDirectory(const std::string& dir, std::string* error);

// The preference file inside dir.
std::string PreferenceFilePath(const std::string& dir);

}  // namespace Engine
