#pragma once
// Every record of the production document and the data kept beside it.

#include "models/json_lesen.h"
#include "models/production.h"
#include "models/scene.h"
#include "models/textbook.h"
