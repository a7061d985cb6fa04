// The one copy of the JSON library's members that json_instances.h tells
// every test source not to generate.
#include "test_support/json_instances.h"

CALVIX_JSON_INSTANCES()
