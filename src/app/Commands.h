#pragma once
// The `escape` commands; each returns the process exit code.
#include "app/CommandLine.h"

int RunGame(const CommandLine& line);
int RunCheck(const CommandLine& line);
int RunDemo(const CommandLine& line);
int RunAnalyticsReport(const CommandLine& line);
int RunAutoplay(const CommandLine& line);
