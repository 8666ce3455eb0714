#pragma once
// Application services: addresses, quitting, identity, network reachability, cursor lock.
#include <string>
#include <string_view>

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

namespace Application {
// Opens only http, https and market addresses, never through a shell; anything else is refused
// with a warning. Returns whether the address was handed on.
bool OpenURL(std::string_view address);
void Quit();
bool quitRequested();
std::string identifier();
std::string version();
NetworkReachability internetReachability();
void SetInternetReachability(NetworkReachability reachability);
// The touch controls' cursor lock.
bool cursorLocked();
void SetCursorLocked(bool locked);
}  // namespace Application
