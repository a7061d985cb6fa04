// ui/app/bar_text.h — kept for the includes of the app layer: the widgets library
// holds this now.
#pragma once

#include "ui/widgets/bar_text.h"
