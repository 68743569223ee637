#pragma once
// The front panel program's inputs and outputs, checked and opened before
// any window or thread starts: the files the options name, the frames'
// folder, and the receiver on a recording or a device.

#include <memory>
#include <string>

#include "Options.h"
#include "PanelReceiver.h"

// Checks the files the options name: every input a regular file that can be
// read (a layout within kMaxTextInputBytes), and --audio-out none of them
// (same device and inode), so that nothing is overwritten. Throws
// InputError or UsageError.
void CheckFiles(const FrontPanelOptions& options);

// Makes a folder and those above it; throws InputError ("DIR: why").
void MakeFolder(const std::string& folder);

// Opens the recording or the device (with its audio file and sound device)
// and prints what plays; nullptr for the simulated band. Throws InputError,
// or UsageError for a --tune outside the input's band.
std::unique_ptr<PanelReceiver> OpenReceiver(const FrontPanelOptions& options);
