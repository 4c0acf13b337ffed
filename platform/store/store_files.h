#pragma once
// The settings store's file on disk: following links to it, making its folder, and setting a bad
// file aside under a new name, never over another file.
#include <string>

namespace carpark {

// The file a path names once symbolic links are followed (it may not exist yet). The store, its
// companions and its lock live beside that file, as SQLite's own files do, so every link to one
// store shares one lock, and a file set aside is the one the link points to.
std::string ResolveLinks(const std::string& path);

// Makes the folders the file would live in; a failure shows up when the file is opened.
void MakeParentFolders(const std::string& file);

// Nothing, not even a dangling link, has this name.
bool Missing(const std::string& file);

// Moves the file (and SQLite's companion files beside it) to "<file>.corrupt-<stamp>[-N]".
// Returns the new name, or empty with *reason set.
std::string MoveAside(const std::string& file, std::string* reason);

}  // namespace carpark
