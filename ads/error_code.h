#pragma once
// The rewarded video reports its outcome with the online calls' codes.
#include "online/client/error_code.h"
