#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace App {

// The file that names the user's folders: $XDG_CONFIG_HOME/user-dirs.dirs
// when that is an absolute path, else ~/.config/user-dirs.dirs.
std::string UserDirsFile(std::string_view home, std::string_view configHome);

// The pictures folder that user-dirs text names (XDG_PICTURES_DIR="$HOME/..."
// or an absolute path, the last one given), else home/Pictures. A value in
// any other form (relative) is ignored. Empty when home is empty and the text
// names no absolute folder.
std::string PicturesDirectoryFrom(std::string_view userDirsText, std::string_view home);

// The pictures folder of the user running the game (from HOME, XDG_CONFIG_HOME and their files).
std::string PicturesDirectory();

// "fireworks-2026-12-25-180533" for that local time.
std::string ClipFileStem(std::time_t when);

// Writes bytes to a new file dir/stem.ext, or dir/stem-2.ext and on when that
// is taken: an existing file is never replaced. A short write (a full disk)
// removes the partial file. True with the path written; false with the
// reason in error.
bool WriteNewFile(const std::string& dir, const std::string& stem, const std::string& ext, std::string_view bytes,
                  std::string* path, std::string* error);

}  // namespace App
