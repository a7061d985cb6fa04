// ui/app/widget_response.h — kept for the includes of the app layer: the widgets library
// holds this now.
#pragma once

#include "ui/widgets/widget_response.h"
