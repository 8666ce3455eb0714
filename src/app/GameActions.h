#pragma once
// The game's own headless-driver actions (buttons, the player, triggers, ads) and the trace hooks of
// the game's services (sounds, ads, analytics, buttons).
class Engine;
class HeadlessDriver;
class Trace;

void RegisterGameActions(HeadlessDriver& driver, Trace& trace);
// Routes the audio output, the ad network and the analytics store into the trace.
void TraceGameServices(Engine& engine, Trace& trace);
