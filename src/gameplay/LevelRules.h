#pragma once
// The level numbers that the campaign's hard-coded rules single out, in one place.
#include <initializer_list>

namespace LevelRules {

inline bool IsOneOf(int level, std::initializer_list<int> levels) {
    for (int candidate : levels)
        if (candidate == level) return true;
    return false;
}

// The end point is placed at start in these levels, by the pick button in the others below 14.
inline bool EndPointAtStart(int level) { return IsOneOf(level, {0, 2, 7, 9, 12}); }
inline bool EndPointByPick(int level) { return IsOneOf(level, {1, 3, 4, 5, 6, 8, 10, 11, 13}); }
// Two-task levels: pickable 1 is hidden at start and revealed by the next-task button.
inline bool HasSecondTask(int level) { return IsOneOf(level, {4, 6, 8, 10, 11}); }
// Of those, the ones whose second-task object also starts with its collision volume off.
inline bool SecondTaskStartsUntouchable(int level) { return IsOneOf(level, {4, 6, 8}); }

// The level that ends the campaign's main run on reaching the end point.
constexpr int kFinalStoryLevel = 13;
// Below it, the end point fades out into the end cinematic and the continue button.
inline bool EndsWithContinue(int level) { return level < kFinalStoryLevel; }
// The level whose first pickable is put away when the end point is reached.
constexpr int kFirstPickableHiddenAtEnd = 7;
// From this level on, continue completes the campaign instead of loading the next level.
constexpr int kLastContinueLevel = 19;

}  // namespace LevelRules
