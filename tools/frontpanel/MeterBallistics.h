#pragma once
// The needle of a real S-meter: it rises fast (attack), falls slowly (decay),
// and a peak mark stays at the highest reading for a while (hold) before it
// falls back towards the needle.
//
// Readings are in the meter's own units (the panel's S-meter scale 0 .. 85).
// Each Update gives one new reading and the time since the previous one; the
// needle moves towards the reading by 1 - exp(-dt / tau), with tau the attack
// time while the reading is above the needle and the decay time below it.
// The peak takes the needle's value whenever the needle reaches it, holds
// there for the hold time, then falls at the fall rate (units a second), never
// below the needle.
//
// Bad input: a reading that is NaN is ignored (the call does nothing);
// readings beyond [Minimum, Maximum] (infinities too) count as the nearest
// end. A dt that is NaN, zero or negative lets no time pass (the needle stays);
// an infinite dt settles the needle on the reading at once.

class TMeterBallistics {
public:
  struct Times {
    double attack = 0.010;  // s
    double decay = 0.300;   // s
    double hold = 1.5;      // s
    double fall = 30.0;     // units a second, after the hold
  };

  TMeterBallistics(double minimum, double maximum);
  TMeterBallistics(double minimum, double maximum, Times times);

  void Update(double reading, double dtSeconds);
  // Back to the minimum, peak included.
  void Reset();

  double Value() const { return FValue; }
  double Peak() const { return FPeak; }
  double Minimum() const { return FMin; }
  double Maximum() const { return FMax; }
  const Times& GetTimes() const { return FTimes; }

private:
  double FMin, FMax;
  Times FTimes;
  double FValue, FPeak;
  double FHoldLeft = 0;
};
