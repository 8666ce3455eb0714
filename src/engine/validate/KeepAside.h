#pragma once
// A damaged file is kept for inspection as "<path>.corrupt", then "<path>.corrupt.1", ".2", ... The
// name is claimed atomically (a hard link fails when the name exists), so two processes, or a second
// damaged file, never overwrite an earlier copy.
#include <string>

enum class AsideMode { Move, Copy };

// Returns the name the file was kept under, or empty when nothing could be kept.
std::string KeepAside(const std::string& path, AsideMode mode, const std::string& suffix = ".corrupt");
