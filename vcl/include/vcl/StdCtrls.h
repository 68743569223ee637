#pragma once
// The standard controls: TLabel, declared with the rest of the control
// framework in vcl/Controls.h.

#include "vcl/Controls.h"
