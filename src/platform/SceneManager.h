#pragma once
// Loading scenes by name or build index, at once or in the background.
#include <memory>
#include <string>
#include <string_view>

namespace detail {
struct SceneLoadState;
}

// Progress of a background load; activation can be held until released.
class SceneLoad {
public:
    SceneLoad() = default;
    explicit SceneLoad(std::shared_ptr<detail::SceneLoadState> state) : state_(std::move(state)) {}
    explicit operator bool() const { return state_ != nullptr; }
    // Climbs to 0.9 and stays there while activation is held; 1 once the new scene is in place.
    float progress() const;
    bool isDone() const;
    bool allowSceneActivation() const;
    void SetAllowSceneActivation(bool allow);

private:
    std::shared_ptr<detail::SceneLoadState> state_;
};

namespace SceneManager {
// The switch happens in the next frame's scene-switch phase; an unknown scene logs an error.
void LoadScene(std::string_view name);
void LoadScene(int buildIndex);
SceneLoad LoadSceneAsync(std::string_view name);
SceneLoad LoadSceneAsync(int buildIndex);
std::string ActiveSceneName();
int ActiveSceneIndex();
int SceneCountInBuildSettings();
}  // namespace SceneManager
