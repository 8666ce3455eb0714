#pragma once
// The level checks of `escape check`: each level of the GamePlay scene is put on stage alone, its
// navigation mesh baked from its own geometry, and its start, goals, patrol paths and route hints
// tried on it. Problems name the level's file and the object.
#include <string>
#include <vector>

// Appends one line per problem: "<level file>: <object path>: <what is wrong>".
void CheckLevels(const std::string& contentRoot, std::vector<std::string>& problems);

// Loader problems of objects that come from a level file name that file instead of the scene.
void NameLevelFiles(const std::string& contentRoot, std::vector<std::string>& problems);
