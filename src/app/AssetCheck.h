#pragma once
// `escape check` for models and textures: every file of content/models and content/textures decodes,
// and every model, node, texture and clip that content names exists.
#include <string>

#include "app/ContentCheck.h"

struct Game;

void CheckAssets(const std::string& contentRoot, Game& game, ContentReport& report);
