#pragma once
// The submit-key rule shared by the game and the ranking service: the key that
// accompanies a submitted result, so that the service can tell a result the game
// recorded from a forged one.
//
//   SubmitKey::Make(format, result, uuid, password, key)   false for an unknown format or an empty uuid
//   SubmitKey::Offset()                                    the build's integer offset (setting TREELINE_SUBMIT_KEY_OFFSET)
//
// Formats: 0 and 1 use the result unchanged, 2 multiplies it by 1000.

#include <cstdint>
#include <string>

namespace SubmitKey {

int32_t Offset();
bool Make(int format, int result, const std::string& uuid, const std::string& password,
          std::string& key, int32_t offset = Offset());

}  // namespace SubmitKey
