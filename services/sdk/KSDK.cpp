#include "services/sdk/KSDK.h"
