#pragma once
// The front panel program's run: the panel on the best host (a window, or
// off screen writing its frames), its lines until --frames or --seconds, the
// closing report. Returns the exit status: 0 it ran; 1 the input failed
// while running, or a frame or the audio file could not be written (said on
// standard error, naming the file and why).

#include <memory>

#include "Options.h"
#include "PanelReceiver.h"

int RunPanel(const FrontPanelOptions& options, std::unique_ptr<PanelReceiver> receiver);
