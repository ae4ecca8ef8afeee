#pragma once
// The retry button of the result screens (the normal result and the challenge
// result): a retry that InterstitialPacing says is due for an ad (the counter in
// CommonGlobal, shared by both screens) shows the interstitial first; otherwise the
// running play layer retries at once. Main thread only.
//
//   ResultRetry::Begin()               one press: true when an interstitial is due (the caller displays
//                                      it, then waits with RetryWhenAdClosed()); false when the game
//                                      was retried at once. The hit sound either way
//   ResultRetry::RetryWhenAdClosed()   once the interstitial has closed: the game retried, the hit
//                                      sound and true; false while it is still open

namespace ResultRetry {

bool Begin();
bool RetryWhenAdClosed();

}  // namespace ResultRetry
