#pragma once
// Reward values shared with the ad facade; they keep their values for the life of the process.
#include <string>

namespace Orvane_Studios {

class MyGlobalValues {
public:
    static inline std::string rewardType = "doublecoins";
    static inline int selectedLvl = 1;
};

}  // namespace Orvane_Studios
