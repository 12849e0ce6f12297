// The benchmark program's parts.
#pragma once

void registerFrameBenchmarks();
void registerStoreBenchmarks();

// Probes, each run as a process of its own (see probe.cpp).
int probeFrames(const char* sceneName, int frames);
int probeStartup();
int probeShot(const char* sceneName, const char* bmpPath);
int probeSession(int frames);
int probeReplay(const char* path);

// callgrind counts only inside this function (--toggle-collect).
extern "C" void benchMeasuredFrame(void (*frame)());
