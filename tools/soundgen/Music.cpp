#include "Recipes.h"

namespace Korvu::SoundGen {

std::vector<ClipList> MusicClipLists() { return {}; }

}  // namespace Korvu::SoundGen
