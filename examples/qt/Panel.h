#pragma once
// The form the Qt example embeds, made in code: an S-meter, a slide bar
// that sets the meter's mean level, and a row of mode keys that form a
// radio group. The program owns it; the form owns the controls.

#include <functional>
#include <vector>

#include "buttons/ModeButt.h"
#include "meters/SMeter.h"
#include "sliders/SlideBar.h"
#include "vcl/Forms.h"

class Panel {
public:
  Panel();
  ~Panel();
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  TForm* Form() const { return FForm; }
  TSMeter* Meter() const { return FMeter; }
  TSlideBar* Level() const { return FLevel; }
  const std::vector<TModeButt*>& Keys() const { return FKeys; }

  // A mode key was clicked (after it changed its state).
  std::function<void(TModeButt* key)> OnMode;
  // The slide bar moved to a new level.
  std::function<void(int level)> OnLevel;

  // The reading at phase (0 .. 1 of the swing): the slide bar's level with
  // a slow swing around it, as a receiver's fading signal.
  float Reading(double phase) const;

  static const char* ModeName(modebutt::type t);

private:
  TForm* FForm = nullptr;
  TSMeter* FMeter = nullptr;
  TSlideBar* FLevel = nullptr;
  std::vector<TModeButt*> FKeys;
};
