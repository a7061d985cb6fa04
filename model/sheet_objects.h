// model/sheet_objects.h — every kind of object and rule a sheet lists, for
// the files that read or write the items of those lists (model/sheet.h only
// names them).
#pragma once

#include "model/objects/chart.h"
#include "model/objects/comment.h"
#include "model/objects/hyperlink.h"
#include "model/objects/picture.h"
#include "model/objects/pivot_table.h"
#include "model/objects/shape.h"
#include "model/objects/slicer.h"
#include "model/objects/sparkline.h"
#include "model/objects/table.h"
#include "model/protection/edit_range.h"
#include "model/rules/conditional_format.h"
#include "model/rules/data_validation.h"
#include "model/sheet.h"
