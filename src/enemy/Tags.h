#pragma once
// Tag names the enemy scripts know by heart.
class Tags {
public:
    static constexpr const char* Player = "Player";
    static constexpr const char* DangerZone = "DangerZone";
};
