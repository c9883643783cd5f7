#pragma once
// Table zones: P far half (z > 0), N near half, Z middle band; L side x <= 0, R side x > 0;
// C corner, B side strip, F field, PZB/NZB the strips along the end cushions.
#include <array>

namespace Korvu::GameCore::Table {

class Zones {
public:
    static constexpr int PLC = 0, PZB = 1, PRC = 2;
    static constexpr int PLB = 3, PF = 4, PRB = 5;
    static constexpr int ZLB = 6, ZF = 7, ZRB = 8;
    static constexpr int NLB = 9, NF = 10, NRB = 11;
    static constexpr int NLC = 12, NZB = 13, NRC = 14;
    static constexpr int PLCp = 15, PRCp = 16, ZLBp = 17;
    static constexpr int ZRBp = 18, NLCp = 19, NRCp = 20;
    static constexpr int count = 21;

    // Pocket zones; a pocketed ball's pocket number is the index of its zone here.
    static constexpr std::array<int, 6> POCKET = {NRC, NLC, ZLB, PLC, PRC, ZRB};

    // Pocket number of a zone, -1 when it is not a pocket zone.
    static constexpr int PocketNumber(int zone) {
        for (int i = 0; i < 6; ++i)
            if (POCKET[i] == zone) return i;
        return -1;
    }
};

}  // namespace Korvu::GameCore::Table
