// ui/app/frame_keys.h — kept for the includes of the app layer: the widgets library
// holds this now.
#pragma once

#include "ui/widgets/frame_keys.h"
