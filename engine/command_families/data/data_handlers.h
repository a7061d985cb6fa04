// engine/cmd/data/data_handlers.h — the handlers of the data tools family,
// gathered for its command table.
#pragma once

#include "engine/cmd/data/filter_commands.h"
#include "engine/cmd/data/flash_fill_command.h"
#include "engine/cmd/data/grouping/outline_edits.h"
#include "engine/cmd/data/grouping/subtotal.h"
#include "engine/cmd/data/sort/sort_range.h"
#include "engine/cmd/data/tools/remove_duplicates.h"
#include "engine/cmd/data/tools/text_to_columns.h"
#include "engine/cmd/data/validation_commands.h"
