#pragma once
// Headless-driver actions that walk the player body:
//   {"do": "move_to", "position": [x, y, z]}  or  {"do": "move_to", "target": "Level/EndPoint"}
//   {"do": "wait_arrived", "timeout": 20}     holds the script until the walk has ended
// Both take an optional "player" path; by default the first active FirstPersonController is walked.
class HeadlessDriver;

void RegisterPlayerActions(HeadlessDriver& driver);
