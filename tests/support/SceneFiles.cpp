/*
 * Writes test content into a scratch folder and has the engine load it through a loader rooted
 * there, handing the loader's errors back as text.
 */
#include "support/SceneFiles.h"

#include <filesystem>
#include <fstream>

SceneFiles::SceneFiles(Engine& engine) : engine_(engine) {
    std::filesystem::create_directories(dir_.path() + "/scenes");
    std::filesystem::create_directories(dir_.path() + "/prefabs");
    engine_.SetSceneSource(&loader_);
}

void SceneFiles::Write(const std::string& relative, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // load reads it.
    std::ofstream(dir_.path() + "/" + relative) << text;
}

std::vector<std::string> SceneFiles::Load(const std::string& scene, const std::string& text) {
    Write("scenes/" + scene + ".json", text);
    engine_.LoadSceneImmediately(scene);
    std::vector<std::string> problems;
    for (const ContentError& error : loader_.errors()) problems.push_back(error.Text());
    return problems;
}
