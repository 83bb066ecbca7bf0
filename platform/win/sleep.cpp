/*
 * Sleep blocks the calling thread for the given milliseconds through std::this_thread.
 */
#include <chrono>
#include <thread>

#include "platform/win/windows.h"

void Sleep(DWORD milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
