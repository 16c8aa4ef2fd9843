#pragma once

#include <cstdint>

// What the level state asks of the targets of switch, diamond and boss levels. The components of
// those levels implement these beside engine::Component, so the level state counts them without
// depending on their code.
class SwitchTarget {
  public:
    virtual ~SwitchTarget() = default;
    // 1 while the switch is on, else 0.
    virtual int32_t getOnOff() const = 0;
};

class DiamondTarget {
  public:
    virtual ~DiamondTarget() = default;
    virtual int32_t getNumOfBrokenDiamonds() const = 0;
};

class BossTarget {
  public:
    virtual ~BossTarget() = default;
    // Hits the boss can still take.
    virtual int32_t getNumOfHits() const = 0;
};
