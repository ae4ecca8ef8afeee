#pragma once
// The highest Lv99 checkpoint reached, kept in the settings record (element 7).
// It is raised, and saved at once, when a game first reaches 10, 20, ... 90, and
// never lowered. A stored value that is not a multiple of ten within 0 ... 90 (a
// damaged or edited record) is read as the largest one at or below it.
//
//   Lv99Checkpoint::Stored()                 the stored checkpoint, read as above
//   Lv99Checkpoint::Raise(level)             store level when it is a checkpoint above the stored one, and
//                                            save the record (its result is not looked at); true when raised
//   Lv99Checkpoint::ReadIn(dataDir, assets)  the checkpoint stored in a save directory, read before the game
//                                            starts; writes nothing, creates nothing (0 when there is no record)

#include <string>

namespace Lv99Checkpoint {

int Stored();
bool Raise(int level);
int ReadIn(const std::string& dataDir, const std::string& assetRoot);

}  // namespace Lv99Checkpoint
