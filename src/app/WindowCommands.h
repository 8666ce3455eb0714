#pragma once
// The game drawn: in a window for a player, or offscreen into a screenshot. Both take the options of
// the headless run the command line has prepared.
#include "app/CommandLine.h"
#include "app/HeadlessRun.h"

// Runs until --at and writes the PNG; 0 when written.
int RunScreenshot(const CommandLine& line, const HeadlessRunOptions& options);
// Plays in a window until it is closed or the game quits. False (after saying why) when no window
// can be opened, so the caller can run headless instead.
bool RunWindow(const CommandLine& line, const HeadlessRunOptions& options, int& exitCode);
