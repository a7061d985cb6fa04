// ui/app/bar_layout.h — kept for the includes of the app layer: the widgets library
// holds this now.
#pragma once

#include "ui/widgets/bar_layout.h"
